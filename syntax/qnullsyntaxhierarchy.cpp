/*
 * Answers each question about an outline with nothing: no rows or columns, invalid indexes, empty
 * strings. With zero rows and columns a view has no cell to ask data for.
 */
#include "syntax/qnullsyntaxhierarchy.h"

QNullSyntaxHierarchy::QNullSyntaxHierarchy(QObject* parent)
    : QSyntaxHierarchy(parent)
{
}

QModelIndex QNullSyntaxHierarchy::index(int, int, const QModelIndex&) const { return QModelIndex(); }
QModelIndex QNullSyntaxHierarchy::parent(const QModelIndex&) const { return QModelIndex(); }
int QNullSyntaxHierarchy::rowCount(const QModelIndex&) const { return 0; }
int QNullSyntaxHierarchy::columnCount(const QModelIndex&) const { return 0; }
QVariant QNullSyntaxHierarchy::data(const QModelIndex&, int) const { return QVariant(); }
// The text is dropped and updated() is not emitted, as an empty outline has no change to announce.
void QNullSyntaxHierarchy::rebuild(const QString&) {}
int QNullSyntaxHierarchy::lineOf(const QModelIndex&) const { return 0; }
QModelIndex QNullSyntaxHierarchy::indexAt(int) const { return QModelIndex(); }
bool QNullSyntaxHierarchy::sectionExists(const QString&) const { return false; }
QString QNullSyntaxHierarchy::findValue(const QString&, const QString&) const { return QString(); }
