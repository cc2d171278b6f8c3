/*
 * Stands up a working text-editing setup for one test and takes it down again. The constructor
 * publishes the settings, the text formats and the controller through shared instances, adds the
 * workspace and three editors, then calls init() and shows the window. The helper methods reach
 * the project and the code editor through the controller and the workspace. Because the instances
 * are shared, a second harness alive at the same time would replace the first one's.
 */
#pragma once
// A controller with the text page and the real definitions, commands and
// states editors, on a shown window (the code editor then has a size to
// scroll), bound to the controller's first, empty project.

#include "core/base/qmugenmodel.h"
#include "interface/actions/qaction2.h"
#include "interface/qinterface.h"
#include "project/qproject.h"
#include "editors/text/qcommandseditor.h"
#include "editors/text/qdefinitionseditor.h"
#include "editors/text/qstateseditor.h"
#include "editors/text/qtextworkspace.h"
#include "syntax/qtextformats.h"
#include "tests/support/scriptedprompt.h"
#include "tests/support/testdata.h"
#include "texteditor/document/qsyntaxtexteditor.h"
#include "texteditor/editor/qtexteditor.h"

#include <QFile>
#include <QMainWindow>
#include <QMenuBar>
#include <QTextCursor>
#include <QTextDocument>
#include <memory>

// Opened without the Text flag, so "\r\n" reaches the disk as given. An existing file is replaced;
// empty bytes still count as success, since 0 written equals size 0.
inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that can't be opened and an empty file both give an empty array.
inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct TextEditorsHarness
{
    TempAppFolder folder;
    ScriptedPrompt prompt;
    QMugenModel config;
    QTextFormats formats;
    QMainWindow window;
    std::unique_ptr<QInterface> controller;
    QTextWorkspace* workspace = nullptr;
    QDefinitionsEditor* definitions = nullptr;
    QCommandsEditor* commands = nullptr;
    QStatesEditor* states = nullptr;

    TextEditorsHarness()
    {
        config.setDefaults();
        QMugenModel::setInstance(&config);
        textFormats = &formats;
        window.setCentralWidget(new QWidget);
        for (const char* title : {"Project", "Edit", "View", "Tools", "Help"})
            window.menuBar()->addMenu(QLatin1String(title));
        controller = std::make_unique<QInterface>(&window);
        QInterface::setInstance(controller.get());
        workspace = new QTextWorkspace;
        controller->addWorkspace(workspace);
        definitions = new QDefinitionsEditor;
        controller->addEditor(definitions);
        commands = new QCommandsEditor;
        controller->addEditor(commands);
        states = new QStatesEditor;
        controller->addEditor(states);
        controller->init();
        window.resize(800, 600);
        window.show();
    }
    ~TextEditorsHarness()
    {
        // Destroyed by hand, since the member would otherwise go after this body, when the
        // instances are already null.
        controller.reset();
        QInterface::setInstance(nullptr);
        textFormats = nullptr;
        QMugenModel::setInstance(nullptr);
    }

    QProject* project() const { return controller->project(); }
    QTextEditor* code() const { return workspace->editor; }
    QAction2* action(const char* key) const { return controller->actions()->find(QLatin1String(key)); }

    // The text in the current project's definitions, shown by the definitions editor.
    void showDefinitions(const QString& text)
    {
        project()->definitions()->setText(text);
        controller->setCurrentEditor(MainEditor::Definitions);
    }
    void select(int anchor, int position)
    {
        // This cursor is a copy, so the editor's selection changes only with setTextCursor(). A
        // position below the anchor selects backwards; equal values just place the caret.
        QTextCursor cursor(code()->document());
        cursor.setPosition(anchor);
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        code()->setTextCursor(cursor);
    }
    // The text the code editor shows, with line feeds between lines.
    QString shownText() const { return code()->document()->toPlainText(); }
};
