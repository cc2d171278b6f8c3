/*
 * Writes both lists as attributes, with quotes escaped so that a value cannot end its attribute
 * early.
 */
#include "texteditor/snippets/qcombosnipfield.h"

#include "texteditor/snippets/qsnippetmanager.h"

QString QComboSnipField::attributes() const
{
    return QStringLiteral("value=\"") + QSnippetManager::xmlEscaped(values, true) + QStringLiteral("\" value_title=\"")
           + QSnippetManager::xmlEscaped(titles, true) + QLatin1Char('"');
}
