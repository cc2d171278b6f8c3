/*
 * Turns a numeric id into a translated text or status tip through two tables that share the same
 * index. A row either carries its own string or points to another id, which the lookups follow by
 * calling themselves, so the references in the tables must not form a cycle.
 */
#include "core/base/qtranslationunit.h"

#include "core/base/qtranslationunit_table.h"

#include <QCoreApplication>
#include <QMenu>

static const char* const context = "QTranslationUnit";

QTranslationUnit::QTranslationUnit() : QObject(nullptr) {}

QTranslationUnit::~QTranslationUnit() = default;

QString QTranslationUnit::text(unsigned int id) const
{
    if (id >= uitexts::rowCount)
        return QString();
    const uitexts::TextRow& row = uitexts::textRows[id];
    if (row.reuse >= 0)
        return text(unsigned(row.reuse));
    return QCoreApplication::translate(context, row.text);
}

QString QTranslationUnit::statusTip(unsigned int id) const
{
    if (id >= uitexts::rowCount)
        return QString();
    const uitexts::TipRow& row = uitexts::tipRows[id];
    switch (row.kind) {
    case uitexts::OwnTip:
        return QCoreApplication::translate(context, row.text);
    case uitexts::TextTip:
        return text(id);
    case uitexts::OtherTip:
        return statusTip(unsigned(row.other));
    }
    return QString();
}

QString QTranslationUnit::whatsThis(unsigned int) const { return QString(); }

void QTranslationUnit::applyToMenu(QMenu* menu, unsigned int id) const
{
    if (!menu)
        return;
    menu->setTitle(text(id));
    // The tip is looked up once and read back for the status tip, so both show the same string.
    menu->setToolTip(statusTip(id));
    menu->setStatusTip(menu->toolTip());
    menu->setWhatsThis(QString());
}
