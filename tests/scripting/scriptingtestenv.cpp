/*
 * Installs and removes the global settings instance that the scripting tests work with, and runs
 * scripts so that results and errors can be compared as text. Only one environment may exist at a
 * time, as its constructor and destructor set and clear one shared instance. compareRun builds on
 * runForResult, which closes the manager after the run.
 */
#include "scriptingtestenv.h"

#include "core/base/qmugenmodel.h"
#include "scripting/qscriptmanager.h"
#include "texteditor/document/qfilewatchermanager.h"
#include "texteditor/document/qsyntaxtexteditor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <stdexcept>

DocumentEnvironment::DocumentEnvironment() : m_settings(new QMugenModel)
{
    QMugenModel::setInstance(m_settings.get());
    m_watcher.reset(new QFileWatcherManager);
}

DocumentEnvironment::~DocumentEnvironment()
{
    // The watcher goes while the settings are still installed, and the global pointer is cleared
    // before m_settings is freed.
    m_watcher.reset();
    QMugenModel::setInstance(nullptr);
}

void DocumentEnvironment::loadVocabularies()
{
    QSyntaxTextEditor::loadSyntaxProperties(QStringLiteral(PARVANE_SOURCE_DIR "/data"));
}

void DocumentEnvironment::freeVocabularies()
{
    QSyntaxTextEditor::freeSyntaxProperties();
}

bool writeTestFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool runForResult(QScriptManager& manager, const QString& script, QString& result)
{
    bool ok = true;
    try {
        // No line break follows the prefix, so line numbers in errors stay the script's own.
        manager.runString("function trim(s) return (s:gsub('^[%s\"]*(.-)[%s\"]*$', '%1')) end " + script);
    } catch (const std::runtime_error&) {
        ok = false;
    }
    result = manager.errorString();
    manager.close();
    return ok;
}

void compareRun(QScriptManager& manager, const QString& script, bool succeeds, const QString& expected)
{
    QString result;
    QCOMPARE(runForResult(manager, script, result), succeeds);
    if (succeeds)
        QCOMPARE(result, expected);
    else
        QVERIFY2(result.contains(expected), qPrintable(result));
}
