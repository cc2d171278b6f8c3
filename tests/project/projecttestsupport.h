#pragma once
// Shared set-up of the project tests: an application folder with the syntax
// vocabulary the text documents read, and small file helpers.

#include "project/qproject.h"
#include "tests/support/testdata.h"
#include "texteditor/document/qsyntaxtexteditor.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace projecttest {

// The application folder with the vocabulary, installed for the test program.
struct Vocabulary
{
    Vocabulary()
    {
        folder.copyData(QStringLiteral("syntax_mugen.xml"));
        QSyntaxTextEditor::loadSyntaxProperties(folder.path());
    }
    ~Vocabulary() { QSyntaxTextEditor::freeSyntaxProperties(); }
    TempAppFolder folder;
};

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file below the folder, relative to it, sorted.
inline QStringList filesBelow(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

inline QStringList textsOf(const QMessages& messages)
{
    QStringList texts;
    for (int i = 0; i < messages.rowCount(); ++i)
        texts << messages.data(messages.index(i)).toString();
    return texts;
}

// The one time-stamped folder in folder + "/backup"; null unless there is exactly one.
inline QString onlyStamp(const QString& folder)
{
    const QStringList stamps = QDir(folder + "/backup").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    return stamps.size() == 1 ? folder + "/backup/" + stamps.at(0) : QString();
}

// The path and modified flag of every part, for checking that a copy left them alone.
inline QStringList partState(QProject& p)
{
    QStringList state{p.definitions()->fileName(), p.sprites.path(), p.animations.path, p.sounds.fileName,
                      p.commands()->fileName()};
    for (int i = 0; i < p.statesCount(); ++i)
        state << p.states(i)->fileName() << QString::number(p.states(i)->document->isModified());
    state << QString::number(p.definitions()->document->isModified()) << QString::number(p.sprites.isModified())
          << QString::number(p.animations.modified) << QString::number(p.sounds.modified)
          << QString::number(p.commands()->document->isModified());
    return state;
}

} // namespace projecttest
