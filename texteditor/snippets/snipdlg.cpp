/*
 * Edits one snippet as a list of fields plus a code box and turns both back into XML. The
 * constructor either puts the given code in the box or fills box and fields through readSnippet.
 * Saving, previewing and the translation file all start from toXml, so they work on the current,
 * possibly unsaved state. The field buttons find their row through selectedRow and change only the
 * model, which keeps the view up to date. An empty fileName stands for a snippet without a file of
 * its own.
 */
#include "texteditor/snippets/snipdlg.h"

#include "core/base/helpers.h"
#include "core/base/qprompt.h"
#include "core/base/savefile.h"
#include "syntax/mugen/qmugensyntaxprocessor.h"
#include "syntax/qtextformats.h"
#include "texteditor/document/qsyntaxtexteditor.h"
#include "texteditor/document/qtextdoclayout.h"
#include "texteditor/snippets/qcombosnipfield.h"
#include "texteditor/snippets/qregularsnipfield.h"
#include "texteditor/snippets/qsnippetmanager.h"
#include "texteditor/snippets/snipfielddlg.h"

#include "ui_snipdlg.h"

#include <QDomDocument>
#include <QDomElement>
#include <QFileInfo>
#include <QTextDocument>

namespace {
// The leading space lets calls be chained straight after the tag name: "name" with the value a"b
// gives name="a&quot;b" with a space before it.
QString attribute(const char* name, const QString& value)
{
    return QLatin1Char(' ') + QLatin1String(name) + QStringLiteral("=\"") + QSnippetManager::xmlEscaped(value, true)
           + QLatin1Char('"');
}
}  // namespace

SnipDlg::SnipDlg(QWidget* parent, const QString& text, Opening opening)
    : QDialog(parent)
    , ui(new Ui::SnipDlg)
{
    ui->setupUi(this);
    ui->snipFields->setModel(&fieldsModel);
    adjustSize();

    // Created without a parent and shared by the code box and the highlighter, so the destructor
    // has to take it apart in order.
    document = new QTextDocument;
    if (textFormats)
        document->setDefaultFont(textFormats->font);
    document->setDocumentLayout(new QTextDocLayout(document));
    highlighter = new QMugenSyntaxProcessor(document, QSyntaxTextEditor::mugenVocabulary(), false);
    ui->snipEdit->setDocument(document);

    if (opening == NewSnippet) {
        ui->snipEdit->setPlainText(text);
        return;
    }
    // Both names are set only after a successful read. A path that failed is therefore not kept,
    // and Save asks for a file instead of writing over it.
    if (readSnippet(text)) {
        fileName = text;
        snippetName = QFileInfo(text).completeBaseName();
    }
}

SnipDlg::~SnipDlg()
{
    // The highlighter goes first, while the document it was built on still exists.
    delete highlighter;
    // The code box lets go of the document before it is deleted.
    ui->snipEdit->setDocument(nullptr);
    delete document;
    delete ui;
}

bool SnipDlg::readSnippet(const QString& path)
{
    const QString title = tr("Code snippet editor");
    const FileRead read = readRegularFile(path, FileKind::Text);
    if (!read) {
        // The constructor is still running and this dialog is not shown yet, so the message
        // belongs to the parent window.
        QPrompt::warning(parentWidget(), title,
                         read.refusal.isEmpty() ? tr("The code snippet %1 cannot be read.").arg(path) : read.refusal);
        return false;
    }
    const QByteArray& bytes = read.bytes;
    QDomDocument xml;
    QString error;
    int line = 0;
    // The raw bytes are passed on, so the parser can follow the encoding named in the XML
    // declaration.
    if (!xml.setContent(bytes, &error, &line)) {
        QPrompt::warning(parentWidget(), title,
                         tr("The code snippet %1 is not valid XML (line %2: %3).").arg(path).arg(line).arg(error));
        return false;
    }
    const QDomElement root = xml.documentElement();
    if (root.tagName() != QLatin1String("snippet")) {
        QPrompt::warning(parentWidget(), title, tr("The file %1 is not a code snippet.").arg(path));
        return false;
    }
    for (QDomElement element = root.firstChildElement(); !element.isNull(); element = element.nextSiblingElement()) {
        if (element.tagName() == QLatin1String("code")) {
            ui->snipEdit->setPlainText(QSnippetManager::codeLines(element));
        } else if (element.tagName() == QLatin1String("field")) {
            const QString type = element.attribute(QStringLiteral("type"), QStringLiteral("string"));
            QSnipField* field = nullptr;
            if (type == QLatin1String("items")) {
                auto* combo = new QComboSnipField;
                combo->values = element.attribute(QStringLiteral("value"));
                combo->titles = element.attribute(QStringLiteral("value_title"));
                field = combo;
            } else {
                // Types without a class of their own land here too and keep their text, so toXml
                // writes them back unchanged.
                field = new QRegularSnipField(type);
            }
            field->name = element.attribute(QStringLiteral("name"));
            field->title = element.attribute(QStringLiteral("title"));
            // The model owns the field from here on. Name and title are set beforehand because
            // views may ask for the title as soon as the row appears.
            fieldsModel.addField(field);
        }
    }
    return true;
}

// The order of the fields in the model becomes their order in the file, and with it the order in
// which runXml lays them out and fills them in.
QString SnipDlg::toXml() const
{
    QString xml = QStringLiteral("<!DOCTYPE OBRSnippetML>\n<snippet>\n\n");
    for (const QSnipField* field : fieldsModel.fields) {
        // A plain field adds nothing after its type; a list field adds its value and value_title
        // attributes, already escaped by attributes().
        xml += QStringLiteral("\t<field") + attribute("name", field->name) + attribute("title", field->title)
               + attribute("type", field->type()) + QLatin1Char(' ') + field->attributes() + QStringLiteral("/>\n");
    }
    xml += QStringLiteral("\n\t<code>\n");
    const QStringList lines = ui->snipEdit->toPlainText().split(QLatin1Char('\n'));
    // The two tabs only indent the file; codeLines trims them off again, along with any
    // indentation typed in the box.
    for (const QString& line : lines)
        xml += QStringLiteral("\t\t") + QSnippetManager::xmlEscaped(line, false) + QLatin1Char('\n');
    xml += QStringLiteral("\t</code>\n\n</snippet>");
    return xml;
}

bool SnipDlg::writeText(const QString& path, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    // The callback succeeds only when the full length was written, so a short write counts as a
    // failure.
    if (writeSaveFile(path, [&](QIODevice& file) { return file.write(bytes) == bytes.size(); }))
        return true;
    QPrompt::warning(this, tr("Code snippet editor"), tr("The file %1 cannot be written.").arg(path));
    return false;
}

void SnipDlg::on_saveBut_clicked()
{
    // A new snippet's file serves this one save only.
    QString target = fileName;
    if (target.isEmpty())
        target = getSaveFileName(this, tr("Save code snippet"), QString(),
                                 QStringLiteral("Extensible Markup Language (*.xml)"));
    if (!target.isEmpty())
        writeText(target, toXml());
}

void SnipDlg::on_saveTSBut_clicked()
{
    const QString target =
        getSaveFileName(this, tr("Save for translation"), QString(), QStringLiteral("Qt translation sources (*.ts)"));
    // For an opened file snippetName is its base name, the same text that run passes as
    // disambiguation, so the translations are found later.
    if (!target.isEmpty())
        writeText(target, QSnippetManager::makeTs(toXml(), snippetName));
}

void SnipDlg::on_previewBut_clicked()
{
    // The finished code is dropped, since the preview is only about trying the input dialog.
    // Without a manager the button does nothing.
    if (QSnippetManager* snippets = QSnippetManager::instance())
        snippets->runXml(toXml(), snippetName);
}

// Gives -1 when no row is selected, which each caller has to rule out before using the row.
int SnipDlg::selectedRow() const
{
    const QModelIndexList selected = ui->snipFields->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void SnipDlg::on_insertBut_clicked()
{
    const int row = selectedRow();
    if (row < 0 || row >= fieldsModel.fields.size())
        return;
    // Writes the mark that runXml looks for, such as "@time" for a field named "time". Renaming a
    // field later would not change marks already in the code.
    ui->snipEdit->insertPlainText(QLatin1Char('@') + fieldsModel.fields.at(row)->name);
}

void SnipDlg::on_add_clicked()
{
    SnipFieldDlg dialog(this);
    // The field is created only after OK, so a cancelled dialog leaves nothing to delete.
    if (QPrompt::exec(&dialog) == QDialog::Accepted)
        fieldsModel.addField(dialog.field());
}

void SnipDlg::on_del_clicked()
{
    const int row = selectedRow();
    if (row >= 0)
        fieldsModel.removeField(row);
}

void SnipDlg::on_up_clicked()
{
    const int row = selectedRow();
    // Testing for more than 0 rules out both the top row and the -1 of an empty selection.
    if (row > 0)
        fieldsModel.moveField(row, row - 1);
}

void SnipDlg::on_down_clicked()
{
    const int row = selectedRow();
    // Here -1 needs its own test: -1 + 1 is 0 and would pass the second one.
    if (row >= 0 && row + 1 < fieldsModel.fields.size())
        fieldsModel.moveField(row, row + 1);
}
