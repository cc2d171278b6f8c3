#pragma once
// What documents and projects need around them in the scripting tests, and
// the run of a script whose returned value or error comes back as text.

#include <QByteArray>
#include <QString>

#include <memory>

class QFileWatcherManager;
class QMugenModel;
class QScriptManager;

class DocumentEnvironment
{
public:
    // A configuration and a file watcher, for one test function.
    DocumentEnvironment();
    ~DocumentEnvironment();

    // The shipped syntax vocabularies, for the whole test program.
    static void loadVocabularies();
    static void freeVocabularies();

private:
    std::unique_ptr<QMugenModel> m_settings;
    std::unique_ptr<QFileWatcherManager> m_watcher;
};

// Writes the file, creating its folders; false when it cannot.
bool writeTestFile(const QString& path, const QByteArray& bytes);

// Runs the text (with a global trim(s) that drops surrounding blanks and
// quotes) and closes the state; true on success. result is the value the
// text returned, or the error message.
bool runForResult(QScriptManager& manager, const QString& script, QString& result);

// One row of a table of script cases: the run succeeds or fails as asked, and
// its result equals expected, or its error holds it.
void compareRun(QScriptManager& manager, const QString& script, bool succeeds, const QString& expected);
