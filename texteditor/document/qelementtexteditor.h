#pragma once
// The base of every text document: owns the QTextDocument that holds the
// text, laid out by QTextDocLayout.

#include "texteditor/document/qfilewatchobject.h"

class QTextDocument;

class QElementTextEditor : public QFileWatchObject
{
    Q_OBJECT

public:
    QElementTextEditor();
    ~QElementTextEditor() override;
    QElementTextEditor(const QElementTextEditor&) = delete;
    QElementTextEditor& operator=(const QElementTextEditor&) = delete;

    // The document's own modified flag.
    bool isModified() override;

    // Owned; no parent object. Its layout is a child of it.
    QTextDocument* document;
};
