/*
 * Reads, highlights and writes one text file. Reading checks and decodes the file, picks the
 * syntax processor from the content and only then fills the document; writing encodes the text
 * first and changes the editor's state only once the file is written. The path doubles as the key
 * under which the file watcher knows the editor, so it changes only between an unwatch and a
 * watch. Edits restart a timer that rebuilds the processor's hierarchy, from which the section and
 * value lookups answer. The two vocabularies are static and shared by the editors.
 */
#include "texteditor/document/qsyntaxtexteditor.h"

#include "core/base/helpers.h"

#include "core/base/qmugenmodel.h"
#include "core/base/qprompt.h"
#include "core/base/savefile.h"
#include "syntax/lua/qluasyntaxprocessor.h"
#include "syntax/lua/qluasyntaxproperties.h"
#include "syntax/mugen/qmugensyntaxprocessor.h"
#include "syntax/mugen/qmugensyntaxproperties.h"
#include "syntax/qnullsyntaxprocessor.h"
#include "syntax/qsyntaxhierarchy.h"
#include "syntax/qtextformats.h"
#include "texteditor/document/qfilewatchermanager.h"
#include "texteditor/document/textencoding.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextCodec>
#include <QTextDocument>

#include <algorithm>
#include <memory>
#include <new>

QMugenSyntaxProperties* QSyntaxTextEditor::mugenProperties = nullptr;
QLuaSyntaxProperties* QSyntaxTextEditor::luaProperties = nullptr;

// Falls back to a vocabulary with no file loaded when loadSyntaxProperties() has not run, so a
// processor is not handed a null pointer.
QMugenSyntaxProperties* QSyntaxTextEditor::mugenVocabulary()
{
    if (!mugenProperties)
        mugenProperties = new QMugenSyntaxProperties;
    return mugenProperties;
}

QLuaSyntaxProperties* QSyntaxTextEditor::luaVocabulary()
{
    if (!luaProperties)
        luaProperties = new QLuaSyntaxProperties;
    return luaProperties;
}

QSyntaxTextEditor::QSyntaxTextEditor(quint32 version, bool withHierarchy)
    : hierarchyEnabled(withHierarchy)
{
    if (textFormats)
        document->setDefaultFont(textFormats->font);
    connect(document, &QTextDocument::contentsChanged, this, &QSyntaxTextEditor::docChanged);
    cursor = QTextCursor(document);
    // From here on the processor is set; setVersion(), updateHierarchy() and the lookups use it
    // without a null test.
    setSyntax(QSyntaxProcessor::Mugen);
    processor->setVersion(version);
    hierarchyTimer.setSingleShot(true);
    connect(&hierarchyTimer, &QTimer::timeout, this, &QSyntaxTextEditor::updateHierarchy);
}

QSyntaxTextEditor::~QSyntaxTextEditor()
{
    // Has to happen in this destructor: the watcher calls the virtual fileName(), which is pure
    // again once the base destructors run.
    QFileWatcherManager::unwatch(this);
    // The base class deletes the document after this class's members are gone, so a late
    // contentsChanged must not reach docChanged() and its timer.
    disconnect(document, nullptr, this, nullptr);
    // The processor is a child of the document and goes with it. Deleted
    // first, it would detach from the document and walk every block to
    // clear the colours of a text that is about to go anyway.
    processor = nullptr;
}

QString QSyntaxTextEditor::fileName()
{
    return path;
}

// Runs when the watcher's question is answered with Yes. The path and watch stay as they are, and
// reloaded() follows aboutToReload() even if the read fails, so listeners get both signals.
void QSyntaxTextEditor::reload(const QString& filePath)
{
    QMugenModel* settings = QMugenModel::instance();
    const int codePage = settings ? settings->value(QStringLiteral("default_codepage")).toInt() : 0;
    emit aboutToReload();
    read(filePath, codePage, true, true);
    emit reloaded();
}

void QSyntaxTextEditor::setSyntax(int kind)
{
    // The same kind keeps its processor and only receives the current callbacks again.
    if (processor && processor->kind == kind) {
        handOverActions();
        return;
    }
    // The old processor goes before the new one is built, so two never work on the document at
    // once.
    delete processor;
    switch (kind) {
    case QSyntaxProcessor::Mugen:
        processor = new QMugenSyntaxProcessor(document, mugenVocabulary(), checkErrors);
        break;
    case QSyntaxProcessor::Lua:
        processor = new QLuaSyntaxProcessor(document, luaVocabulary());
        break;
    default:
        processor = new QNullSyntaxProcessor(document);
        break;
    }
    // The hierarchy comes from the new processor, so each switch needs its own connection.
    connect(processor->hierarchy(), &QSyntaxHierarchy::updated, this, &QSyntaxTextEditor::hierarchyUpdated);
    handOverActions();
}

void QSyntaxTextEditor::handOverActions()
{
    // The cast is unchecked and relies on kind to tell Mugen processors from the others.
    if (processor && processor->kind == QSyntaxProcessor::Mugen) {
        auto* mugen = static_cast<QMugenSyntaxProcessor*>(processor);
        mugen->actionExists = actionExists;
        mugen->commandExists = commandExists;
    }
}

// Without the multiline option, ^ matches only the start of the whole text. Blank lines followed
// by "[Info]" give Mugen even if "function" occurs later, because that test comes first; "x = 1"
// followed by "function f()" gives Lua; "functions" alone fails the word boundary and gives None,
// as does empty text.
int QSyntaxTextEditor::guessSyntax(const QString& text)
{
    static const QRegularExpression mugenStart(QStringLiteral("^\\s*[;\\[]"));
    static const QRegularExpression luaFunction(QStringLiteral("\\bfunction\\b"));
    if (mugenStart.match(text).hasMatch())
        return QSyntaxProcessor::Mugen;
    if (luaFunction.match(text).hasMatch())
        return QSyntaxProcessor::Lua;
    return QSyntaxProcessor::None;
}

bool QSyntaxTextEditor::load(const QString& filePath, int codePage, bool keepName)
{
    return read(filePath, codePage, keepName, false);
}

// A path that is not found, a refused read or too many lines returns false before the syntax or
// the document is touched. readRefusal then holds the reason, but stays empty when the path was
// not found.
bool QSyntaxTextEditor::read(const QString& filePath, int codePage, bool keepName, bool undoable)
{
    const QString found = resolveFilePath(filePath);
    readRefusal.clear();
    if (found.isEmpty())
        return false;
    const FileRead read = readRegularFile(found, FileKind::Text);
    readRefusal = read.refusal;
    if (!read)
        return false;
    const QByteArray& bytes = read.bytes;

    QTextCodec* codec = TextEncoding::codecForBytes(bytes, codePage);
    const QString content = TextEncoding::decode(codec, bytes);
    // Counts the last line, which has no newline after it: "a\nb" is 2 lines and empty text is 1.
    const uint lines = uint(content.count(QLatin1Char('\n'))) + 1;
    readRefusal = textLinesProblem(found, lines);
    if (!readRefusal.isEmpty())
        return false;
    // Chosen before the text goes in, so the new content is highlighted by the processor that fits
    // it.
    setSyntax(guessSyntax(content));
    bool goOn = true;
    // For 10 lines the progress runs from 0 to 11: checked lines are capped at 10, and 11 is sent
    // once the hierarchy is rebuilt.
    emit progress(0, lines + 1, goOn);
    if (processor)
        processor->setCheckProgress([this, lines](int checked) {
            bool going = true;
            emit progress(qMin(uint(checked), lines), 0, going);
        });
    // A reload becomes a single undo step, so the user can get the previous text back;
    // setPlainText() would drop the undo history.
    if (undoable) {
        QTextCursor all(document);
        all.beginEditBlock();
        all.select(QTextCursor::Document);
        all.insertText(content);
        all.endEditBlock();
    } else {
        document->setPlainText(content);
    }
    // Left in place, the callback would go on sending progress for this load during later edits.
    if (processor)
        processor->setCheckProgress({});
    emit progress(lines, 0, goOn);
    document->setModified(false);
    if (!keepName)
        setPath(found);
    // Tested after setPath(), so a newly opened file counts as the document's own, while another
    // file read under the kept name does not.
    if (found == path)
        m_onDisk.note(found);
    // The next save uses the encoding the file was read with.
    codecName = codec->name();
    updateHierarchy();
    emit progress(lines + 1, 0, goOn);
    return true;
}

bool QSyntaxTextEditor::saveToFile(const QString& target, bool forceUtf8, bool keepName)
{
    return writeText(target, forceUtf8, keepName, nullptr);
}

// Writes the given content instead of the document's text; the path, encoding and modified flag
// stay as they were.
bool QSyntaxTextEditor::saveCopy(const QString& target, const QString& content)
{
    return writeText(target, false, true, &content);
}

bool QSyntaxTextEditor::writeText(const QString& target, bool forceUtf8, bool keepName, const QString* content)
{
    saveStoppedByPrompt = false;
    if (target.isEmpty())
        return false;
    // A working copy, because encoding may switch it to UTF-8 or clear it; codecName takes the
    // result only after a successful write that does not keep the name.
    QByteArray codec = forceUtf8 ? QByteArray("UTF-8") : codecName;
    // Only a write of the file this document watches is its own change; a
    // copy written elsewhere must not hide the next real outside change, nor
    // a write while the watcher is off, whose notice is never taken.
    const bool ownNotice =
        QFileWatcherManager::isOn() && QFileWatcherManager::isWatched(target) && (!keepName || target == path);

    // A text takes several times its size while it is encoded and written:
    // short of memory, the save fails as any other write, and the file and
    // the document stay as they were.
    try {
        if (!writeBytes(target, codec, content ? *content : text()))
            return false;
    } catch (const std::bad_alloc&) {
        QPrompt::warning(QApplication::activeWindow(), tr("Save"),
                         tr("%1 was not saved: there is not enough memory to write it.")
                             .arg(QDir::toNativeSeparators(target)));
        // Set where a message or question has already been shown; a false result without it was
        // not reported to the user here.
        saveStoppedByPrompt = true;
        return false;
    }

    // Set only after the write succeeded: a failed one may bring no notice, and the flag left
    // behind would hide the next outside change.
    if (ownNotice)
        skipNextChange = true;
    if (!keepName || target == path)
        m_onDisk.note(target);
    if (!keepName) {
        codecName = codec;
        document->setModified(false);
        // A plain save keeps its watch; only a new name moves it to another file.
        if (target != path)
            setPath(target);
    }
    return true;
}

bool QSyntaxTextEditor::writeBytes(const QString& target, QByteArray& codec, const QString& content)
{
    const QByteArray bytes = encodedText(target, codec, content);
    // The cleared name, not the empty bytes, marks a refusal, since an empty text can give empty
    // bytes too. The target has not been opened yet, so its contents stay.
    if (codec.isEmpty()) {
        saveStoppedByPrompt = true;
        return false;
    }
    // A short write counts as a failure.
    return writeSaveFile(target, [&](QIODevice& file) { return file.write(bytes) == bytes.size(); });
}

QByteArray QSyntaxTextEditor::encodedText(const QString& target, QByteArray& codec, QString content) const
{
    // Expects bare \n line ends, as text() gives them: "a\nb" becomes "a\r\nb", but "a\r\nb" would
    // become "a\r\r\nb".
    content.replace(QLatin1Char('\n'), QLatin1String("\r\n"));

    QTextCodec* textCodec = QTextCodec::codecForName(codec);
    // An unknown encoding name falls back to UTF-8, and the reference carries the new name back to
    // the caller.
    if (!textCodec) {
        codec = "UTF-8";
        textCodec = QTextCodec::codecForName(codec);
    }
    bool lossless = false;
    QByteArray bytes = TextEncoding::encode(textCodec, content, TextEncoding::isUnicode(textCodec), &lossless);
    if (lossless)
        return bytes;

    // Only an encoding that is not Unicode is worth asking about: for a Unicode one, switching to
    // UTF-8 would not help.
    if (!TextEncoding::isUnicode(textCodec)) {
        const QMessageBox::StandardButton answer = QPrompt::question(
            QApplication::activeWindow(), tr("Save"),
            tr("The encoding %1 cannot hold every character of '%2'. Do you want to save the file as UTF-8?")
                .arg(QString::fromLatin1(codec), target),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        if (answer != QMessageBox::Yes) {
            codec.clear();
            return QByteArray();
        }
        codec = "UTF-8";
        bytes = TextEncoding::encode(QTextCodec::codecForName(codec), content, true, &lossless);
        if (lossless)
            return bytes;
    }
    // Only broken text (a lone surrogate) gets here: no encoding keeps it.
    QPrompt::critical(QApplication::activeWindow(), tr("Save"),
                      tr("The file '%1' was not saved: its text holds characters that cannot be written.")
                          .arg(target));
    codec.clear();
    return QByteArray();
}

bool QSyntaxTextEditor::save()
{
    // A file that has been deleted or moved away is not recreated here; the caller gets false, as
    // for a document without a name.
    if (path.isEmpty() || !QFile::exists(path))
        return false;
    return saveToFile(path, false, false);
}

void QSyntaxTextEditor::clear()
{
    // Must come before path.clear(): the watcher ignores an object with an empty name, which would
    // then stay in its list.
    QFileWatcherManager::unwatch(this);
    document->clear();
    document->setModified(false);
    codecName = "UTF-8";
    path.clear();
    updateHierarchy();
}

// Replaces the content and its syntax but leaves the path, the watch and the encoding alone.
void QSyntaxTextEditor::setText(const QString& newText)
{
    setSyntax(guessSyntax(newText));
    document->setPlainText(newText);
    document->setModified(false);
    updateHierarchy();
}

QString QSyntaxTextEditor::text() const
{
    // The raw text keeps non-breaking spaces, which toPlainText() would turn into ordinary ones
    // and so change the saved file.
    QString raw = document->toRawText();
    raw.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return raw;
}

void QSyntaxTextEditor::setPath(const QString& newPath)
{
    // The watcher looks the file up through fileName(), so the old path has to be released before
    // it is overwritten.
    QFileWatcherManager::unwatch(this);
    path = newPath;
    QFileWatcherManager::watch(this);
}

void QSyntaxTextEditor::updateHierarchy()
{
    // Drops a rebuild still pending from an earlier edit, since this one covers it.
    hierarchyTimer.stop();
    if (hierarchyEnabled)
        processor->hierarchy()->rebuild(text());
    emit hierarchyUpdated();
}

void QSyntaxTextEditor::docChanged()
{
    // Each edit starts the wait afresh: edits at 0, 400 and 900 ms cause one rebuild at about 1900
    // ms.
    hierarchyTimer.start(1000);
}

QSyntaxTextEditor::SyntaxFileNotes QSyntaxTextEditor::loadSyntaxProperties(const QString& folder)
{
    SyntaxFileNotes notes;
    // A problem in a file that was still read is a warning, otherwise an error; a load that
    // reports no text adds nothing.
    const auto note = [&notes](bool read, const QString& problem) {
        if (!problem.isEmpty())
            (read ? notes.warnings : notes.errors).append(problem);
    };
    QString problem;
    mugenProperties = new QMugenSyntaxProperties;
    // The text is passed by reference, so the note sees what load() wrote whichever argument is
    // evaluated first.
    note(mugenProperties->load(folder + QStringLiteral("/syntax_mugen.xml"), &problem), problem);
    // Cleared so that a problem in the Mugen file is not reported again for the Lua file.
    problem.clear();
    luaProperties = new QLuaSyntaxProperties;
    note(luaProperties->load(folder + QStringLiteral("/syntax_lua.xml"), &problem), problem);
    return notes;
}

void QSyntaxTextEditor::freeSyntaxProperties()
{
    delete mugenProperties;
    // A null pointer makes mugenVocabulary() build a new object instead of returning the deleted
    // one.
    mugenProperties = nullptr;
    delete luaProperties;
    luaProperties = nullptr;
}

bool QSyntaxTextEditor::atLineStart() const { return cursor.atBlockStart(); }
bool QSyntaxTextEditor::atLineEnd() const { return cursor.atBlockEnd(); }
bool QSyntaxTextEditor::atStart() const { return cursor.atStart(); }
bool QSyntaxTextEditor::atEnd() const { return cursor.atEnd(); }
// Counts from 0 and by text block, so a wrapped line is still one line.
int QSyntaxTextEditor::lineNumber() const { return cursor.blockNumber(); }
int QSyntaxTextEditor::columnNumber() const { return cursor.columnNumber(); }
int QSyntaxTextEditor::position() const { return cursor.position(); }
// Moves the anchor too, which drops the selection.
void QSyntaxTextEditor::setPosition(int newPosition) { cursor.setPosition(newPosition); }
// Lines in the result are separated by U+2029, not by \n as in text().
QString QSyntaxTextEditor::selectedText() const { return cursor.selectedText(); }

void QSyntaxTextEditor::movePosition(QTextCursor::MoveOperation operation, QTextCursor::MoveMode mode, int count)
{
    cursor.movePosition(operation, mode, count);
}

void QSyntaxTextEditor::select(QTextCursor::SelectionType type) { cursor.select(type); }
void QSyntaxTextEditor::clearSelection() { cursor.clearSelection(); }
// Replaces the selection, if there is one.
void QSyntaxTextEditor::insertText(const QString& newText) { cursor.insertText(newText); }

// Answers from the hierarchy rather than the text, so a recent edit may not show until the timer
// has rebuilt it.
bool QSyntaxTextEditor::sectionExists(const QString& name) const
{
    return processor->hierarchy()->sectionExists(name);
}

QString QSyntaxTextEditor::findValue(const QString& section, const QString& key) const
{
    return processor->hierarchy()->findValue(section, key);
}
