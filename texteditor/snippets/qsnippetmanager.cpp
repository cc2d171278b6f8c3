/*
 * Lists a folder's files by base name and turns a snippet's XML into finished code. run reads the
 * file behind a row and hands its text to runXml, which parses it, joins the code elements, builds
 * an input for each usable field and, after OK, puts the inputs' values in place of the field
 * marks. makeTs writes out the same texts that the lookups in data and runXml translate, so
 * context and disambiguation must stay equal on both sides. The process-wide pointer is cleared
 * when its object is destroyed.
 */
#include "texteditor/snippets/qsnippetmanager.h"

#include "core/base/helpers.h"
#include "core/base/qprompt.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDomDocument>
#include <QDomElement>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {
QSnippetManager* g_snippets = nullptr;

const char* const Context = "QSnippetManager";
const int ColumnCount = 10;
const int InputLimit = 99999999;

// The disambiguation lets two snippets translate the same title differently. Without a matching
// translation, translate gives back the source text, so untranslated snippets still show their own
// titles.
QString translated(const QString& text, const QString& disambiguation)
{
    const QByteArray source = text.toUtf8();
    const QByteArray comment = disambiguation.toUtf8();
    return QCoreApplication::translate(Context, source.constData(), comment.constData());
}

}  // namespace

// The usual layout puts the tags on lines of their own, which leaves a blank piece at each end of
// the text. A line feed, two tabs, "x = 1", a line feed and a tab split into three pieces; the
// outer two are dropped and the result is "x = 1" with one line feed.
QString QSnippetManager::codeLines(const QDomElement& code)
{
    QStringList lines = code.text().split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.first().trimmed().isEmpty())
        lines.removeFirst();
    // The list is tested again because an empty element splits into one empty piece, which the
    // step above has already removed.
    if (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    QString result;
    for (const QString& line : std::as_const(lines))
        result += line.trimmed() + QLatin1Char('\n');
    return result;
}

namespace {
// One field's input: its widget and how its value reads as text.
struct FieldInput
{
    QString name;
    QWidget* widget;
    QString (*value)(QWidget*);
};

// Returns an input without a parent, which the caller must put in a layout, and sets value to the
// function that reads this kind of widget. The two belong together, since the function casts
// without a check. An unknown type or unequal lists give null, and runXml then skips the field, so
// its mark stays in the code.
QWidget* makeInput(const QDomElement& field, const QString& snippetName, QString (**value)(QWidget*))
{
    const QString type = field.attribute(QStringLiteral("type"), QStringLiteral("string"));
    if (type == QLatin1String("string")) {
        *value = [](QWidget* w) { return static_cast<QLineEdit*>(w)->text(); };
        return new QLineEdit;
    }
    if (type == QLatin1String("int")) {
        auto* spin = new QSpinBox;
        // Qt's default range of 0 to 99 would shut out negative and larger numbers.
        spin->setRange(-InputLimit, InputLimit);
        spin->setValue(0);
        *value = [](QWidget* w) { return QString::number(static_cast<QSpinBox*>(w)->value()); };
        return spin;
    }
    if (type == QLatin1String("float")) {
        auto* spin = new QDoubleSpinBox;
        spin->setRange(-InputLimit, InputLimit);
        spin->setValue(0);
        // The engine reads plain decimals in the C locale: "2.5" whatever the
        // user's decimal comma, 12345.67 and 1000000 as typed, never rounded
        // to six digits or written with an exponent.
        *value = [](QWidget* w) {
            const auto* spin = static_cast<QDoubleSpinBox*>(w);
            return plainDecimal(spin->value(), spin->decimals());
        };
        return spin;
    }
    if (type == QLatin1String("items")) {
        const QStringList values = field.attribute(QStringLiteral("value")).split(QLatin1Char(','));
        const QStringList titles = field.attribute(QStringLiteral("value_title")).split(QLatin1Char(','));
        // Values and titles are paired by position: "0,1" with "Off,On" gives two entries, "0,1"
        // with "Off" gives no input at all. An empty attribute still splits into one empty entry.
        if (values.size() != titles.size())
            return nullptr;
        auto* combo = new QComboBox;
        // The translated title is what the user sees; the raw value travels as item data, so a
        // translation never reaches the code.
        for (int i = 0; i < values.size(); ++i)
            combo->addItem(translated(titles.at(i), snippetName), values.at(i));
        combo->setCurrentIndex(0);
        *value = [](QWidget* w) { return static_cast<QComboBox*>(w)->currentData().toString(); };
        return combo;
    }
    return nullptr;
}

QString escaped(const QString& text)
{
    return QSnippetManager::xmlEscaped(text, false);
}

QString tsMessage(const QString& source, const QString& comment)
{
    return QStringLiteral("\t<message>\n\t\t<source>") + escaped(source) + QStringLiteral("</source>\n\t\t<comment>")
           + escaped(comment)
           + QStringLiteral("</comment>\n\t\t<translation type=\"unfinished\"></translation>\n\t</message>\n");
}
}  // namespace

QString QSnippetManager::xmlEscaped(QString text, bool attribute)
{
    // The ampersand has to go first; later it would also change the entities made here, turning
    // "&lt;" into "&amp;lt;".
    text.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    text.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    text.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    if (attribute)
        text.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    return text;
}

QSnippetManager* QSnippetManager::instance()
{
    return g_snippets;
}

void QSnippetManager::setInstance(QSnippetManager* manager)
{
    g_snippets = manager;
}

QSnippetManager::QSnippetManager(QWidget* parent, const QString& snippetFolder)
    : folder(snippetFolder)
    , dialogParent(parent)
{
    reload();
}

QSnippetManager::~QSnippetManager()
{
    if (g_snippets == this)
        g_snippets = nullptr;
}

void QSnippetManager::reload()
{
    beginResetModel();
    names.clear();
    QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Readable | QDir::NoSymLinks);
    // By UTF-16 code units, capitals first, whatever the locale.
    std::sort(files.begin(), files.end(),
              [](const QFileInfo& a, const QFileInfo& b) { return a.fileName() < b.fileName(); });
    // Only the last suffix is cut, so "a.b.xml" is listed as "a.b" and run finds it again by
    // adding ".xml".
    for (const QFileInfo& file : std::as_const(files))
        names.append(file.completeBaseName());
    endResetModel();
}

int QSnippetManager::rowCount(const QModelIndex&) const
{
    return int(names.size());
}

QVariant QSnippetManager::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= names.size())
        return QVariant();
    // Only the shown text is translated; names keeps the file's own name, from which run builds
    // the path.
    const QString& name = names.at(index.row());
    return translated(name, name);
}

QString QSnippetManager::run(int row)
{
    if (row < 0 || row >= names.size())
        return QString();
    const QString name = names.at(row);
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".xml");
    const FileRead read = readRegularFile(path, FileKind::Text);
    if (!read) {
        // Only a refusal is shown to the user; other read failures just give an empty text.
        if (!read.refusal.isEmpty())
            QPrompt::warning(QApplication::activeWindow(), tr("Code snippet"), read.refusal);
        return QString();
    }
    return runXml(QString::fromUtf8(read.bytes), name);
}

QString QSnippetManager::runXml(const QString& xml, const QString& name)
{
    QDomDocument document;
    QString problem;
    if (!setXmlContent(document, xml, name, &problem)) {
        QPrompt::xmlProblem(problem);
        return QString();
    }
    const QDomElement root = document.documentElement();
    if (root.tagName() != QLatin1String("snippet"))
        return QString();

    // The dialog lives on the stack and owns the inputs through its layouts, so their pointers in
    // the list below are good only until this function returns.
    QDialog dialog(dialogParent);
    dialog.setWindowTitle(name);
    auto* layout = new QVBoxLayout(&dialog);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    // The next free grid row of each column. A field takes two rows, label above input: two fields
    // in column 0 fill rows 0 to 3, while a first field in column 3 starts at row 0.
    int rows[ColumnCount] = {};
    QString result;
    QList<FieldInput> inputs;
    for (QDomElement element = root.firstChildElement(); !element.isNull(); element = element.nextSiblingElement()) {
        if (element.tagName() == QLatin1String("code")) {
            // Several code elements are joined in document order, wherever the fields stand
            // between them.
            result += codeLines(element);
            continue;
        }
        if (element.tagName() != QLatin1String("field"))
            continue;
        QString (*value)(QWidget*) = nullptr;
        QWidget* input = makeInput(element, name, &value);
        if (!input)
            continue;
        const QString fieldName = element.attribute(QStringLiteral("name"));
        input->setObjectName(fieldName);
        // The grid has ten columns; a column outside them takes the nearest one.
        const int column = std::clamp(element.attribute(QStringLiteral("column")).toInt(), 0, ColumnCount - 1);
        int& row = rows[column];
        grid->addWidget(new QLabel(translated(element.attribute(QStringLiteral("title")), name)), row, column);
        grid->addWidget(input, row + 1, column);
        row += 2;
        inputs.append({fieldName, input, value});
    }
    dialog.adjustSize();
    // The button box comes first in the focus chain: without this, typing
    // right away would go to OK instead of the first field.
    if (!inputs.isEmpty())
        inputs.first().widget->setFocus(Qt::OtherFocusReason);

    // A snippet without inputs has nothing to ask, so its code is returned without showing the
    // dialog.
    if (!inputs.isEmpty() && QPrompt::exec(&dialog) != QDialog::Accepted)
        return QString();
    // Fields are applied in document order, each to all its marks, so a value used twice is asked
    // for once. With the field "time" set to 30, "value = @time" becomes "value = 30".
    for (const FieldInput& input : std::as_const(inputs))
        result.replace(QLatin1Char('@') + input.name, input.value(input.widget));
    return result;
}

QString QSnippetManager::makeTs(const QString& xml, const QString& name)
{
    QString ts = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n<TS version=\"2.0\">\n"
                                "<context>\n\t<name>QSnippetManager</name>\n");
    // The name is written before the XML is parsed, so text that is no snippet still yields a
    // complete file with this one message.
    ts += tsMessage(name, name);
    QDomDocument document;
    if (document.setContent(xml) && document.documentElement().tagName() == QLatin1String("snippet")) {
        const QDomElement root = document.documentElement();
        for (QDomElement field = root.firstChildElement(QStringLiteral("field")); !field.isNull();
             field = field.nextSiblingElement(QStringLiteral("field"))) {
            if (field.attribute(QStringLiteral("type")) == QLatin1String("items")) {
                // Each title gets its own message because makeInput looks the titles up one by
                // one, not as the joined list.
                const QStringList titles = field.attribute(QStringLiteral("value_title")).split(QLatin1Char(','));
                for (const QString& title : titles)
                    ts += tsMessage(title, name);
            }
            ts += tsMessage(field.attribute(QStringLiteral("title")), name);
        }
    }
    ts += QStringLiteral("</context>\n</TS>");
    return ts;
}
