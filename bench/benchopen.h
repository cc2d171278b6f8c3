#pragma once
// Opening a state file headless, as every text document of a project opens:
// the file read into the document, every block checked, the outline built.
// Shared by the editor benchmark and the window benchmark, whose open is
// measured against it.

#include "syntax/blockdata/qtexteditorblockdata.h"
#include "syntax/qsyntaxprocessor.h"
#include "texteditor/document/qsyntaxtexteditor.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextDocument>

#include <memory>

// Writes the text as Latin-1; false when the file cannot be written.
inline bool writeBenchFile(const QString& path, const QString& text)
{
    QFile file(path);
    const QByteArray bytes = text.toLatin1();
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The opened document, or null when the file did not open or its last line
// was left unchecked.
inline std::unique_ptr<QSyntaxTextEditor> openHeadless(const QString& path)
{
    auto document = std::make_unique<QSyntaxTextEditor>(QSyntaxProcessor::DefaultVersion, true);
    if (!document->load(path, 0, false))
        return nullptr;
    // Setting the text checks every block, as the processor is attached to
    // the empty document; a pass Qt leaves to the event loop (for a
    // processor attached to a document with text) runs here.
    QCoreApplication::processEvents();
    if (!QTextEditorBlockData::of(document->document->lastBlock()))
        return nullptr;
    return document;
}
