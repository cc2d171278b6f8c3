#pragma once
// The main window over a temporary application folder, as the whole-window
// tests run it. Header-only: only tests that link the main window use it.

#include "interface/actions/qaction2.h"
#include "interface/qinterface.h"
#include "app/mainwindow.h"
#include "tests/support/fixturefiles.h"
#include "tests/support/scriptedprompt.h"
#include "tests/support/testdata.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QtTest>
#include <functional>
#include <initializer_list>
#include <memory>

// Everything of data/ that the window reads as it starts.
inline constexpr std::initializer_list<const char*> WindowData = {
    "syntax_mugen.xml", "syntax_lua.xml", "completer.xml", "shortcuts.xml", "presets",
    "iconsets",         "styles",         "colorsets",     "snippets",      "sctrls"};

struct WindowFixture
{
    std::unique_ptr<TempAppFolder> folder;
    std::unique_ptr<ScriptedPrompt> prompt;
    std::unique_ptr<MainWindow> window;

    // A fresh application folder with these data entries; false names no entry
    // that failed, so callers check with QVERIFY.
    bool prepare(std::initializer_list<const char*> data = WindowData)
    {
        folder = std::make_unique<TempAppFolder>();
        for (const char* entry : data) {
            if (!folder->copyData(QLatin1String(entry)))
                return false;
        }
        return true;
    }
    // The window, with a scripted prompt installed first so no question blocks.
    void start()
    {
        if (!prompt)
            prompt = std::make_unique<ScriptedPrompt>();
        window = std::make_unique<MainWindow>();
    }
    // Shows the window at the size the screenshots use, once it can be seen.
    void showWindow()
    {
        window->resize(1280, 860);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()) || QGuiApplication::platformName() == "offscreen");
    }
    // Copies the files of a definition file's folder into the application
    // folder under that name, where the test may save; the copy's definition
    // file, or an empty string when the copy failed.
    QString copyProject(const QString& definition, const QString& name)
    {
        const QString target = folder->file(name);
        if (!copyFolder(QFileInfo(definition).absolutePath(), target))
            return QString();
        return target + QLatin1Char('/') + QFileInfo(definition).fileName();
    }
    // The window shown, with a copy of the sample character open in it, which
    // change (given the copy's folder) may alter before it is opened; the
    // copy's definition file, or an empty string without the sample.
    QString showSampleCopy(const std::function<void(const QString& folder)>& change = {})
    {
        const QString kfm = testDataPath(QStringLiteral("mugen/chars/kfm/kfm.def"));
        if (kfm.isNull() || !prepare())
            return QString();
        start();
        showWindow();
        const QString copy = copyProject(kfm, QStringLiteral("kfm"));
        if (copy.isEmpty())
            return QString();
        if (change)
            change(QFileInfo(copy).absolutePath());
        QInterface::instance()->openProject(copy);
        return copy;
    }
    // Triggers the window's action of that name, which must be there and enabled.
    void trigger(const char* key)
    {
        QAction2* action = QInterface::instance()->actions()->find(QLatin1String(key));
        QVERIFY2(action && action->isEnabled(), key);
        action->trigger();
    }
    // Answers "Do you really want to close?" and lets the window go.
    void closeWindow()
    {
        if (!window)
            return;
        prompt->buttons << QMessageBox::Yes;
        window->close();
        window.reset();
    }
    // The window goes first (closed as the user closes it when a prompt
    // answers its question), then the creation hooks a test installed, then
    // the prompt and the folder.
    void reset()
    {
        if (prompt)
            closeWindow();
        window.reset();
        QInterface::setServices(QInterface::Services());
        prompt.reset();
        folder.reset();
    }
};
