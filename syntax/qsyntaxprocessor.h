#pragma once
// The highlighter of one text document: colours and checks each block, keeps
// the block data the code editor reads, carries the engine version the text
// is checked against and owns the document's outline.

#include <QSyntaxHighlighter>

class QSyntaxHierarchy;
class QSyntaxProperties;
class QTextEditorBlockData;

class QSyntaxProcessor : public QSyntaxHighlighter
{
public:
    enum Kind { None = 0, Mugen = 1, Lua = 2 };

    // Engine version 1.1 (major << 24 | minor << 16 | patch << 8 | build).
    static const quint32 DefaultVersion = 0x01010000;

    QSyntaxProcessor(QTextDocument* document, int kind, QSyntaxProperties* properties);
    ~QSyntaxProcessor() override;

    virtual QSyntaxHierarchy* hierarchy() = 0;
    virtual void versionChanged();

    // Always announces the change, so a document is re-checked even when the
    // version read again is the one already stored.
    void setVersion(quint32 version);
    int errorCount() const;

    const int kind;
    QSyntaxProperties* properties;
    quint32 version = DefaultVersion;

protected:
    void highlightBlock(const QString& text) override;
    QTextEditorBlockData* createBlockData();
};
