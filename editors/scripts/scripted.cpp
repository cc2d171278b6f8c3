/*
 * Edits, runs and exports one Lua script at a time. Choosing a category fills the list from the
 * script manager, and choosing a row loads that file; load() and write() share the encoding and
 * line-end fields that let a save match what was read. Choosing another script, opening, starting
 * anew and closing ask mayDiscard() first. Running passes the editor's text to the script manager,
 * calls the entry function that belongs to the selected category and then closes the manager. The
 * export builds its XML from the script's path and the translate calls in its text.
 */
#include "editors/scripts/scripted.h"

#include "core/base/helpers.h"
#include "core/base/qappfolder.h"
#include "core/base/qprompt.h"
#include "core/base/savefile.h"
#include "interface/actions/qaction2.h"
#include "interface/appearance/qiconsetmanager.h"
#include "project/qproject.h"
#include "scripting/binding/luacall.h"
#include "scripting/qscriptmanager.h"
#include "syntax/lua/qluasyntaxprocessor.h"
#include "syntax/mugen/qmugensyntaxprocessor.h"
#include "syntax/qtextformats.h"
#include "texteditor/document/qsyntaxtexteditor.h"
#include "texteditor/document/qtextdoclayout.h"
#include "texteditor/editor/qtexteditor.h"

#include "ui_scripted.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListView>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringListModel>
#include <QTextCursor>
#include <QToolBar>
#include <QVBoxLayout>

#include <exception>

namespace {

const int GlobalScopes[] = {QAction2::GlobalScope, -1};

// Category folders, by the index of the category box.
const char* const CategoryFolders[] = {"common", "project", "snippet", "tool"};

// The slot is the string made by SLOT(), so the compiler does not check it: renaming one of these
// slots in the class needs the same change in the table below.
struct ScriptAction
{
    const char* key;
    int textId;
    const char* slot;
};

const ScriptAction ScriptActions[] = {
    {"script_new", 321, SLOT(sNew())},       {"script_open", 322, SLOT(sOpen())},
    {"script_save", 323, SLOT(sSave())},     {"script_saveas", 324, SLOT(sSaveAs())},
    {"script_run", 325, SLOT(sRun())},       {"script_translate", 326, SLOT(sTrans())},
};

// The document has no parent, so the caller must delete it; the layout belongs to the document and
// goes with it. The layout is set before an editor takes the document, because QPlainTextEdit
// accepts only documents with a plain text layout.
QTextDocument* newDocument()
{
    auto* document = new QTextDocument;
    if (textFormats)
        document->setDefaultFont(textFormats->font);
    document->setDocumentLayout(new QTextDocLayout(document));
    return document;
}

// Script text as the script API reads Lua strings: UTF-8, or byte by byte
// as Latin-1 when it is not valid UTF-8.
QString decodeScript(const QByteArray& bytes, bool& latin1)
{
    // Stateless makes a sequence cut off at the end of the data count as an error instead of being
    // kept for a next call. Bytes 63 E9, for example, end in an incomplete sequence, so they are
    // read as Latin-1 and give "cé".
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    latin1 = utf8.hasError();
    return latin1 ? QString::fromLatin1(bytes) : text;
}

// The ampersand is replaced first; done last, it would turn the "&lt;" made from "<" into
// "&amp;lt;". Quotes stay as they are, so the result fits element content but not attribute
// values.
QString xmlText(QString text)
{
    return text.replace(QLatin1Char('&'), QLatin1String("&amp;"))
        .replace(QLatin1Char('<'), QLatin1String("&lt;"))
        .replace(QLatin1Char('>'), QLatin1String("&gt;"));
}

} // namespace

ScriptEd::ScriptEd(QWidget* parent) : QDialog(parent), ui(new Ui::ScriptEd), actions(this)
{
    ui->setupUi(this);

    auto* toolBar = new QToolBar(this);

    document = newDocument();
    luaHighlighter = new QLuaSyntaxProcessor(document, QSyntaxTextEditor::luaVocabulary());

    editor = new QTextEditor(this);
    editor->setMinimumSize(550, 300);
    editor->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    editor->setDocument(document);

    // The two output panes keep a few lines each, the rest goes to the script.
    const int outputHeight = fontMetrics().lineSpacing() * 6;
    auto* messageList = new QListView(this);
    messageList->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    messageList->setFixedHeight(outputHeight);
    messageList->setToolTip(tr("Message output"));
    // The view does not take ownership of its model, so the static message list stays intact when
    // the dialog is destroyed.
    messageList->setModel(&QScriptManager::output);

    debugDocument = newDocument();
    debugHighlighter = new QMugenSyntaxProcessor(debugDocument, QSyntaxTextEditor::mugenVocabulary(), false);

    debugPane = new QPlainTextEdit(this);
    debugPane->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    debugPane->setFixedHeight(outputHeight);
    debugPane->setToolTip(tr("Text output (debug)"));
    debugPane->setReadOnly(true);
    debugPane->setLineWrapMode(QPlainTextEdit::NoWrap);
    debugPane->setDocument(debugDocument);

    categoryBox = new QComboBox(this);
    categoryBox->addItems({tr("Common"), tr("Project"), tr("Code snippet"), tr("Tool")});
    // Connected after the items are added: filling an empty box selects index 0 and would call
    // categChanged() while listModel is still unset. The constructor therefore makes that first
    // call itself, at its end.
    connect(categoryBox, &QComboBox::currentIndexChanged, this, &ScriptEd::categChanged);

    scriptList = new QListView(this);
    scriptList->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    scriptList->setFixedWidth(fontMetrics().averageCharWidth() * 28);
    listModel = new QStringListModel;
    scriptList->setModel(listModel);
    // The selection model exists only once the view has its model, and another setModel() would
    // replace it and lose this connection. New contents therefore go into the same listModel.
    connect(scriptList->selectionModel(), &QItemSelectionModel::currentChanged, this, &ScriptEd::currChanged);

    auto* left = new QVBoxLayout;
    left->setSpacing(0);
    left->addWidget(toolBar);
    left->addWidget(editor);
    left->addWidget(messageList);
    left->addWidget(debugPane);
    auto* right = new QVBoxLayout;
    right->setSpacing(0);
    right->addWidget(categoryBox);
    right->addWidget(scriptList);
    auto* columns = new QHBoxLayout;
    columns->setSpacing(0);
    columns->addLayout(left);
    columns->addLayout(right);
    setLayout(columns);
    adjustSize();

    for (const ScriptAction& entry : ScriptActions)
        toolBar->addAction(actions.createAction(GlobalScopes, QLatin1String(entry.key), entry.textId, false, this,
                                                entry.slot));
    // The text table ends before the export's id, so it gets a tip of its own.
    actions.find(QStringLiteral("script_translate"))->setToolTip(tr("Save for translation"));
    if (QIconsetManager* icons = QIconsetManager::instance())
        icons->apply(icons->current(), &actions, false);

    categChanged(0);
}

// The child widgets are destroyed after this body, by the base class, so they would outlive the
// documents they show. Each highlighter is deleted before the document it was built on.
ScriptEd::~ScriptEd()
{
    // The views let go of the documents before they go.
    editor->setDocument(nullptr);
    debugPane->setDocument(nullptr);
    delete debugHighlighter;
    delete debugDocument;
    delete luaHighlighter;
    delete document;
    delete listModel;
    delete ui;
}

// The folder is also where sSaveAs() starts: index 2 gives "scripts/snippet" below the application
// folder. An unknown index, such as -1 from an empty box, leaves the list empty. The text in the
// editor stays, since refilling the list loads nothing.
void ScriptEd::categChanged(int index)
{
    const bool known = index >= 0 && index < int(std::size(CategoryFolders));
    const QString name = known ? QLatin1String(CategoryFolders[index]) : QString();
    folder = appFolder() + QStringLiteral("/scripts/") + name;
    const QScriptManager* manager = QScriptManager::instance();
    listModel->setStringList(manager && known ? manager->scripts(name) : QStringList());
}

void ScriptEd::currChanged(const QModelIndex& current, const QModelIndex& previous)
{
    if (m_restoring || !current.isValid())
        return;
    if (!mayDiscard()) {
        // The list goes back to the script the editor still shows.
        m_restoring = true;
        // This emits currentChanged again before it returns; without the flag, the user would be
        // asked a second time about the same text.
        scriptList->selectionModel()->setCurrentIndex(previous, QItemSelectionModel::ClearAndSelect);
        m_restoring = false;
        return;
    }
    const QString name = listModel->data(current, Qt::DisplayRole).toString();
    load(resolveFilePath(folder + QLatin1Char('/') + name + QStringLiteral(".lua")));
}

// Only an explicit Yes gives up the text, and No is the preselected button.
bool ScriptEd::mayDiscard()
{
    if (!document->isModified())
        return true;
    return QPrompt::question(this, tr("Script Editor"),
                             tr("Do you really want to discard the changes made in the script?"),
                             QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

// The document and the fields change only after the read has succeeded, so a file that cannot be
// read leaves the current script, its path and its modified state as they were.
bool ScriptEd::load(const QString& path)
{
    const FileRead read = readRegularFile(path, FileKind::Text);
    if (!read) {
        if (!read.refusal.isEmpty())
            QPrompt::warning(this, windowTitle(), read.refusal);
        return false;
    }
    bool latin1 = false;
    const QString text = decodeScript(read.bytes, latin1);
    document->setPlainText(text);
    document->setModified(false);
    m_fileName = path;
    m_latin1 = latin1;
    // Tested on the decoded text, because the document does not keep the difference: toPlainText()
    // returns bare line feeds. One CR LF is enough for write() to end all lines that way.
    m_crlf = text.contains(QLatin1String("\r\n"));
    return true;
}

// Does not touch m_fileName; sSaveAs() sets it once the write has succeeded, so a failed save
// leaves the editor bound to its former file.
bool ScriptEd::write(const QString& path)
{
    QString text = document->toPlainText();
    if (m_crlf)
        text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    // Latin-1 only while every character fits; otherwise the text would lose some.
    bool latin1 = m_latin1;
    // A Latin-1 script with "é" (U+00E9) keeps its single byte. Once "€" (U+20AC) is typed, which
    // is above 0xFF, the whole file is written as UTF-8.
    if (latin1) {
        for (const QChar c : std::as_const(text)) {
            if (c.unicode() > 0xFF) {
                latin1 = false;
                break;
            }
        }
    }
    const QByteArray bytes = latin1 ? text.toLatin1() : text.toUtf8();
    if (!writeSaveFile(path, [&bytes](QIODevice& file) { return file.write(bytes) == bytes.size(); })) {
        QPrompt::warning(this, tr("Script Editor"), tr("Could not write %1").arg(QDir::toNativeSeparators(path)));
        return false;
    }
    // Remembered only after a successful write, so that the field describes the file on disk. A
    // script that has become UTF-8 stays so in later saves.
    m_latin1 = latin1;
    document->setModified(false);
    return true;
}

// With the path empty, the next save asks for a name; with both format flags cleared, it writes
// UTF-8 with plain line feeds.
void ScriptEd::sNew()
{
    if (!mayDiscard())
        return;
    m_fileName = QString();
    m_latin1 = m_crlf = false;
    document->clear();
    document->setModified(false);
}

void ScriptEd::sOpen()
{
    if (!mayDiscard())
        return;
    const QString path = QPrompt::getOpenFileName(this, tr("Open script"), QString(), tr("Lua Script (*.lua)"));
    if (!path.isEmpty())
        load(path);
}

void ScriptEd::sSave()
{
    // A file that has been removed in the meantime is not silently created again; the user chooses
    // the place.
    if (m_fileName.isEmpty() || !QFileInfo::exists(m_fileName)) {
        sSaveAs();
        return;
    }
    write(m_fileName);
}

void ScriptEd::sSaveAs()
{
    const QString path = getSaveFileName(this, tr("Save script"), folder, tr("Lua Script (*.lua)"), QStringLiteral("lua"));
    if (path.isEmpty() || !write(path))
        return;
    m_fileName = path;
    // The scan comes before the list is refilled, since categChanged() takes the names from the
    // manager and would otherwise miss a newly saved script.
    if (QScriptManager* manager = QScriptManager::instance())
        manager->scan();
    categChanged(categoryBox->currentIndex());
}

// Runs what the editor holds, including unsaved changes, and needs no file. The category box, not
// the script's folder, decides which entry function is called.
void ScriptEd::sRun()
{
    QScriptManager* manager = QScriptManager::instance();
    debugDocument->clear();
    if (!manager)
        return;
    try {
        // The top-level code has to run first, because it defines the entry function called below.
        manager->runString(document->toPlainText());
        switch (categoryBox->currentIndex()) {
        case 1: {
            // The project exists only for this call; what the template puts into it is dropped at
            // the end of the case.
            QProject project(1, true);
            lua::call<void>(manager->luaState, "template", &project);
            break;
        }
        case 2: {
            const QString text = lua::call<QString>(manager->luaState, "codeSnippet");
            QTextCursor cursor(debugDocument);
            cursor.movePosition(QTextCursor::End);
            cursor.insertText(text);
            break;
        }
        case 3:
            lua::call<void>(manager->luaState, "main");
            break;
        default:
            // Other scripts load a common one; it has no entry of its own.
            QScriptManager::output.addInfo(tr("A common script is a library that other scripts load: its top-level "
                                              "code ran, and no entry function is called."));
            break;
        }
    } catch (const std::exception& e) {
        int line = 0;
        const QString message = QScriptManager::inTextLine(manager->failure(e), &line);
        // The caret waits on the line at fault while the box is read.
        if (line > 0)
            editor->gotoLine(line - 1, 0);
        QPrompt::critical(this, tr("Script error"), message, QMessageBox::Ok, QMessageBox::Ok);
    }
    // Reached after success and failure alike, and only after failure() has made its message.
    manager->close();
}

// For ".../scripts/snippet/math/abs.lua" the name becomes "snippet/math/abs", the base name "abs"
// and the folders "snippet" and "math". The path must end in a four-character suffix such as
// ".lua", which is cut off unchecked.
QString ScriptEd::translationSource() const
{
    QString name = m_fileName;
    const int scripts = name.indexOf(QLatin1String("scripts/"));
    if (scripts >= 0)
        name.remove(0, scripts + int(qstrlen("scripts/")));
    name.chop(4);
    const int slash = name.lastIndexOf(QLatin1Char('/'));
    const QString baseName = name.mid(slash + 1).section(QLatin1Char('.'), 0, 0);
    const QStringList folders = (slash < 0 ? QStringLiteral(".") : name.left(slash)).split(QLatin1Char('/'));

    QStringList texts;
    // Finds only calls written as translate(" with a double-quoted literal; the capture runs past
    // an escaped quote and stops at the first plain one. Texts put together at run time are not
    // found.
    static const QRegularExpression call(QStringLiteral("translate\\(\"((?:\\\\\"|[^\"])+)"));
    const QString source = document->toPlainText();
    for (QRegularExpressionMatchIterator it = call.globalMatch(source); it.hasNext();) {
        const QString text = it.next().captured(1);
        if (!texts.contains(text))
            texts.append(text);
    }

    QStringList lines = {QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"), QStringLiteral("<!DOCTYPE TS>"),
                         QStringLiteral("<TS version=\"2.0\">"), QStringLiteral("<context>"),
                         QStringLiteral("\t<name>QScriptManager</name>")};
    // Qt tells equal source texts in one context apart by their comment, so the script's path lets
    // two scripts translate the same word differently.
    auto message = [&lines](const QString& text, const QString& comment) {
        lines << QStringLiteral("\t<message>") << QStringLiteral("\t\t<source>%1</source>").arg(xmlText(text))
              << QStringLiteral("\t\t<translation type=\"unfinished\"></translation>")
              << QStringLiteral("\t\t<comment>%1</comment>").arg(xmlText(comment)) << QStringLiteral("\t</message>");
    };
    message(baseName, name);
    // Exactly two folders mean a subfolder inside a category: "math" is then listed too, with
    // "snippet" as its comment.
    if (folders.size() == 2)
        message(folders.at(1), folders.at(0));
    for (const QString& text : std::as_const(texts))
        message(text, name);
    lines << QStringLiteral("</context>") << QStringLiteral("</TS>");
    return lines.join(QLatin1Char('\n'));
}

// Needs a path because the names and comments of the entries come from it, while the texts come
// from the editor, saved or not.
void ScriptEd::sTrans()
{
    if (m_fileName.isEmpty()) {
        QPrompt::critical(this, tr("Error!"), tr("You must save the script before use this function."));
        return;
    }
    const QString path = getSaveFileName(this, tr("Save for translation"), QString(), tr("Qt translation sources (*.ts)"));
    if (path.isEmpty())
        return;
    const QByteArray bytes = translationSource().toUtf8();
    if (!writeSaveFile(path, [&bytes](QIODevice& file) { return file.write(bytes) == bytes.size(); }))
        QPrompt::warning(this, tr("Script Editor"), tr("Could not write %1").arg(QDir::toNativeSeparators(path)));
}

// Escape and the window's close button both end up here, as QDialog turns them into reject().
void ScriptEd::reject()
{
    if (mayDiscard())
        QDialog::reject();
}
