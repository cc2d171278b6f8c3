/*
 * Keeps an outline's view mode and name; the setters here neither rebuild it nor emit updated().
 */
#include "syntax/qsyntaxhierarchy.h"

QSyntaxHierarchy::QSyntaxHierarchy(QObject* parent)
    : QAbstractItemModel(parent)
{
}

QSyntaxHierarchy::~QSyntaxHierarchy() = default;

void QSyntaxHierarchy::setViewMode(int mode)
{
    viewMode = mode;
}

void QSyntaxHierarchy::setName(const QString& newName)
{
    name = newName;
}
