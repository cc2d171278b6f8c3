#pragma once
// The highlighter of one text document: colours and checks each block, keeps
// the block data the code editor reads, carries the engine version the text
// is checked against and owns the document's outline.

#include "syntax/blockdata/qtexteditorblockdata.h"

#include <QSyntaxHighlighter>

#include <functional>

class QSyntaxHierarchy;
class QSyntaxProperties;

class QSyntaxProcessor : public QSyntaxHighlighter
{
    Q_OBJECT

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
    // The error marks of the whole document, kept up to date as its blocks
    // are checked and removed.
    int errorCount() const;

    // Changes whenever the fold level at some block number may have changed:
    // a block's level written anew through setFoldLevel, or lines added or
    // removed, which renumbers the blocks after them. While it stays the
    // same, every block number keeps its fold level, so what was derived
    // from the levels still holds.
    quint64 foldRevision() const { return m_foldRevision; }

    // The processor highlighting the document, or null.
    static QSyntaxProcessor* of(const QTextDocument* document);

    // While set, called with the number of blocks checked since, at every
    // CheckProgressStep-th block: a long check (a large file read) tells its
    // progress through it. An empty function stops the reports.
    static const int CheckProgressStep = 1024;
    void setCheckProgress(std::function<void(int checked)> report);
    // True while that report runs: the events it lets through arrive in the
    // middle of a block's check, where nothing may highlight again.
    bool reportingProgress() const { return m_reportingProgress; }

    const int kind;
    QSyntaxProperties* properties;
    quint32 version = DefaultVersion;

protected:
    void highlightBlock(const QString& text) override;
    QTextEditorBlockData* createBlockData();
    // The tally the marks of this processor's blocks count their errors in.
    const QTextEditorBlockData::ErrorTally& errorTally() const { return m_errors; }
    // Stores a block's fold level; every writer of levels goes through here.
    void setFoldLevel(QTextEditorBlockData* data, int level);

private:
    void noteContentsChange(const QTextDocument* document, int from, int added);

    QMetaObject::Connection m_contentsChange;
    std::function<void(int)> m_checkProgress;
    bool m_reportingProgress = false;
    int m_checked = 0;
    QTextEditorBlockData::ErrorTally m_errors = std::make_shared<int>(0);
    quint64 m_foldRevision = 0;
    int m_blockCount = 0;
};
