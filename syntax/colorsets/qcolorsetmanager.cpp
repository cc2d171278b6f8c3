/*
 * Keeps a map of colours by item key, fills it from XML set files and writes it back, and presents
 * it as a list model. Loading parses into a separate map and replaces the current one only once
 * the file has been read. The fixed item table gives the model its rows, while the map may hold
 * other keys, which are saved along with the rest. Set names come from a folder listing that is
 * read again after saving a set as the current one.
 */
#include "syntax/colorsets/qcolorsetmanager.h"

#include "core/base/helpers.h"

#include <QDir>
#include <QDomDocument>
#include <QDomElement>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamWriter>

#include <algorithm>

namespace {
// Not owned: the pointer is only lent here, and the manager's destructor clears it.
QColorsetManager* g_colorsets = nullptr;

// The key is the name used in the map and in the set files, so changing one orphans the stored
// colours; the title is only shown.
struct ColourItem
{
    const char* key;
    const char* title;
};

// The position in this table is the model row and the number key() takes. Inserting or moving an
// entry also shifts which rows FirstSwatchRow divides.
const ColourItem Items[QColorsetManager::ItemCount] = {
    {"comment", QT_TRANSLATE_NOOP("QColorsetManager", "Comments")},
    {"block", QT_TRANSLATE_NOOP("QColorsetManager", "Block header")},
    {"number", QT_TRANSLATE_NOOP("QColorsetManager", "Number")},
    {"string", QT_TRANSLATE_NOOP("QColorsetManager", "String")},
    {"keyword", QT_TRANSLATE_NOOP("QColorsetManager", "Block parameter")},
    {"value", QT_TRANSLATE_NOOP("QColorsetManager", "Parameter literal value")},
    {"controller", QT_TRANSLATE_NOOP("QColorsetManager", "Block controller")},
    {"trigger", QT_TRANSLATE_NOOP("QColorsetManager", "Trigger")},
    {"const", QT_TRANSLATE_NOOP("QColorsetManager", "Constant")},
    {"paren", QT_TRANSLATE_NOOP("QColorsetManager", "Matched parenthesis")},
    {"paren_range", QT_TRANSLATE_NOOP("QColorsetManager", "Matched parenthesis range")},
    {"block_range", QT_TRANSLATE_NOOP("QColorsetManager", "Block range")},
    {"line", QT_TRANSLATE_NOOP("QColorsetManager", "Line highlight")},
    {"back_start", QT_TRANSLATE_NOOP("QColorsetManager", "Background start")},
    {"back_end", QT_TRANSLATE_NOOP("QColorsetManager", "Background end")},
    {"clsn1", QT_TRANSLATE_NOOP("QColorsetManager", "CLSN 1")},
    {"clsn2", QT_TRANSLATE_NOOP("QColorsetManager", "CLSN 2")},
    {"clsn1def", QT_TRANSLATE_NOOP("QColorsetManager", "CLSN 1 Default")},
    {"clsn2def", QT_TRANSLATE_NOOP("QColorsetManager", "CLSN 2 Default")},
};

// Rows from here on show as swatches; the ones above as coloured text.
const int FirstSwatchRow = 10;

// The untranslated name used for the file, whereas the list shows its translation. Translating it
// here would make the file depend on the interface language.
const QString CustomName = QStringLiteral("Custom");

// ASCII digits only: a Unicode digit would match \d but not convert.
const QRegularExpression& valuePattern()
{
    // No blanks are accepted around the commas. Three digits at most keep the conversion from
    // overflowing, but let 256 to 999 through, so load() checks the range itself.
    static const QRegularExpression pattern(QStringLiteral("^([0-9]{1,3}),([0-9]{1,3}),([0-9]{1,3})$"));
    return pattern;
}

bool flagValue(const QDomElement& element, const QString& name)
{
    // A missing or empty attribute, "0" and "false" in any case mean off; any other text means on.
    const QString value = element.attribute(name);
    return !value.isEmpty() && value != QLatin1String("0") && value.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
}

// The highlights drawn as a background carry no text style.
bool hasTextStyle(const QString& key)
{
    // The test is by part of the key: "line", "paren_range" and "block_range" get no style, while
    // "paren" does.
    return !key.contains(QLatin1String("line")) && !key.contains(QLatin1String("_range"));
}
}  // namespace

QColorsetManager* QColorsetManager::instance()
{
    return g_colorsets;
}

void QColorsetManager::setInstance(QColorsetManager* manager)
{
    g_colorsets = manager;
}

QColorsetManager::QColorsetManager(const QString& setFolder)
    : folder(setFolder)
{
    reloadNames();
}

QColorsetManager::~QColorsetManager()
{
    // Another manager may have been registered since, and its registration must survive this one's
    // end.
    if (g_colorsets == this)
        g_colorsets = nullptr;
}

QString QColorsetManager::setName(int i) const
{
    // Any other index outside the list gives a null string, unlike name(), which needs a valid
    // one.
    return i == 0 ? CustomName : names.value(i);
}

QString QColorsetManager::key(int i)
{
    if (i < 0 || i >= ItemCount)
        return QString();
    return QLatin1String(Items[i].key);
}

int QColorsetManager::rowCount(const QModelIndex&) const
{
    return ItemCount;
}

QVariant QColorsetManager::data(const QModelIndex& index, int role) const
{
    // With an empty map no row yields anything, rather than all of them showing as black.
    if (!index.isValid() || index.row() >= colors.size() || index.row() >= ItemCount)
        return QVariant();
    const int row = index.row();
    const QColor colour = item(QLatin1String(Items[row].key)).color;
    switch (role) {
    case Qt::DisplayRole:
        // The table holds only the source text; translating at each call follows the language in
        // use.
        return tr(Items[row].title);
    case Qt::ForegroundRole:
        // Swatch rows have the item's colour behind the text, so the text needs black or white to
        // stay readable.
        return row < FirstSwatchRow ? colour : contrastTextColor(colour);
    case Qt::BackgroundRole:
        return row < FirstSwatchRow ? QVariant() : QVariant(colour);
    default:
        return QVariant();
    }
}

void QColorsetManager::reloadNames()
{
    // The translated entry must come first, since setName() ties index 0 to the fixed name.
    names.clear();
    names.append(tr("Custom"));
    QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Readable | QDir::NoSymLinks);
    // By character codes, whatever the locale.
    std::sort(files.begin(), files.end(),
              [](const QFileInfo& a, const QFileInfo& b) { return a.fileName() < b.fileName(); });
    for (const QFileInfo& file : std::as_const(files)) {
        // Only the last suffix is cut, so "a.b.xml" is listed as "a.b" and load() finds it by
        // adding ".xml" again.
        const QString name = file.completeBaseName();
        // Entry 0 already stands for this file, so listing it would show the set twice.
        if (name != CustomName)
            names.append(name);
    }
}

bool QColorsetManager::load(const QString& name, QString* problem)
{
    // False here means that nothing changed, not that reading failed; problem is left untouched.
    if (name == currentName)
        return false;
    // Names come from presets and settings; they must not leave the folder.
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QLatin1String("..")))
        return false;
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".xml");
    QDomDocument document;
    const QDomElement root = readNamedXmlFile(path, QStringLiteral("colors"), document, problem);
    if (root.isNull())
        return false;

    // Filled aside and swapped in whole, so a broken file never blanks the interface.
    QMap<QString, QColorsetItem> read;
    for (QDomElement element = root.firstChildElement(); !element.isNull(); element = element.nextSiblingElement()) {
        if (element.tagName() != QLatin1String("color"))
            continue;
        // A missing value attribute reads as an empty string, fails the pattern and skips the
        // entry.
        const QRegularExpressionMatch match = valuePattern().match(element.attribute(QStringLiteral("value")));
        if (!match.hasMatch())
            continue;
        const int red = match.captured(1).toInt();
        const int green = match.captured(2).toInt();
        const int blue = match.captured(3).toInt();
        // An invalid colour would be written back as black.
        if (red > 255 || green > 255 || blue > 255)
            continue;
        QColorsetItem entry;
        entry.italic = flagValue(element, QStringLiteral("italic"));
        entry.bold = flagValue(element, QStringLiteral("bold"));
        entry.color = QColor(red, green, blue, 255);
        // When a name occurs twice, the later entry replaces the earlier one.
        read.insert(element.attribute(QStringLiteral("name")), entry);
    }
    // Nothing of the former set is merged in: an item the new file lacks reads as the default from
    // now on.
    colors.swap(read);
    // Set only after success, so a name that failed can be tried again without being taken for the
    // current one.
    currentName = name;
    return true;
}

bool QColorsetManager::save(const QString& path, bool makeCurrent)
{
    // The XML is built in memory first, and the inner scope ends the writer before the bytes are
    // used.
    QByteArray xml;
    {
        QXmlStreamWriter writer(&xml);
        writer.setAutoFormatting(true);
        writer.setAutoFormattingIndent(4);
        writer.writeDTD(QStringLiteral("<!DOCTYPE OBRColorsML>"));
        writer.writeStartElement(QStringLiteral("colors"));
        // The map iterates in key order, so equal sets give the same sequence of entries.
        for (auto it = colors.cbegin(); it != colors.cend(); ++it) {
            const QColor& colour = it.value().color;
            // The attributes written next belong to this empty element, which needs no closing
            // call.
            writer.writeEmptyElement(QStringLiteral("color"));
            writer.writeAttribute(QStringLiteral("name"), it.key());
            // Alpha is not stored; load() makes every colour opaque.
            writer.writeAttribute(QStringLiteral("value"),
                                  QStringLiteral("%1,%2,%3").arg(colour.red()).arg(colour.green()).arg(colour.blue()));
            if (hasTextStyle(it.key())) {
                writer.writeAttribute(QStringLiteral("bold"), it.value().bold ? QStringLiteral("true") : QStringLiteral("false"));
                writer.writeAttribute(QStringLiteral("italic"),
                                      it.value().italic ? QStringLiteral("true") : QStringLiteral("false"));
            }
        }
        writer.writeEndElement();
    }
    // On failure the current name and the list stay as they were.
    if (!writeCrlfXml(path, xml))
        return false;
    if (makeCurrent) {
        currentName = QFileInfo(path).completeBaseName();
        reloadNames();
    }
    return true;
}

QColor contrastTextColor(const QColor& background)
{
    // A weighted brightness in thousandths, as the weights add up to 1000. Pure red gives 76245
    // and gets white text, pure green gives 149685 and gets black. For greys the change lies
    // between 130 (130000, white) and 131 (131000, black).
    const int sum = 299 * background.red() + 587 * background.green() + 114 * background.blue();
    return sum > 130999 ? QColor(Qt::black) : QColor(Qt::white);
}
