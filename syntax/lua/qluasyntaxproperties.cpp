/*
 * Reads the vocabulary from an XML file, sorting the names of elements directly under the root
 * into two lists.
 */
#include "syntax/lua/qluasyntaxproperties.h"

#include "core/base/helpers.h"

#include <QDomDocument>
#include <QFile>

QLuaSyntaxProperties::QLuaSyntaxProperties() = default;

QLuaSyntaxProperties::~QLuaSyntaxProperties() = default;

bool QLuaSyntaxProperties::load(const QString& path, QString* problem)
{
    QFile file(path);
    if (!openRegularFile(file))
        return false;
    QDomDocument document;
    if (!setXmlContent(document, &file, problem))
        return false;
    const QDomElement root = document.documentElement();
    // Checked before anything is added, so a file that is refused leaves both lists as they were.
    if (root.tagName() != QLatin1String("syntax"))
        return false;
    // An element without a name adds an empty string, which matches no Name token.
    for (QDomElement element = root.firstChildElement(); !element.isNull(); element = element.nextSiblingElement()) {
        if (element.tagName() == QLatin1String("function"))
            functions.append(element.attribute(QStringLiteral("name")));
        else if (element.tagName() == QLatin1String("class"))
            classes.append(element.attribute(QStringLiteral("name")));
    }
    return true;
}
