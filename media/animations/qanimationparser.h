#pragma once
// Recursive-descent reader of AIR text: whole files, one action typed or
// pasted as text, and bare collision-box sections. It never stops on bad
// input; every problem goes to the message list with its file and line.

#include <QList>
#include <QObject>
#include <QRect>
#include <QString>

#include "media/animations/qairtokenizer.h"

class QMessages;
struct AnimAction;
struct AnimFrame;

class QAnimationParser : public QObject
{
    Q_OBJECT
public:
    QAnimationParser(QMessages* messages, const QString& fileName);

    // Starts on text and moves to its first action header.
    void setText(const QString& text);
    // Starts on text that holds only box sections (no header is searched).
    void setClsnText(const QString& text);

    void seekAction();
    AnimAction* parseAction();
    // Null when the text up to the next header holds no frame.
    AnimFrame* parseFrame();
    void parseClsnSections(QList<QRect> lists[4]);

    AirToken token() const { return m_token; }

private:
    void advance();
    void expect(AirToken kind);
    void expectKeyword(AirToken kind, const QString& word);
    void expectEndOfLine();
    void reportUnexpected();
    // pattern holds %1 file, %2 line, %3 token text.
    void report(bool isError, const QString& pattern);
    // A message about a line other than the current token's (0-based).
    void reportAt(bool isError, int line, const QString& text);
    bool tokenIs(const char* word) const;

    void startIfUnmarked(AnimFrame* frame) const;
    quint16 parseClsnHeader();
    // False when a line that is no box line ended the section early.
    // A box line may name either kind; its boxes go to the header's list.
    // The count's error names the header, given with its line.
    bool parseClsnBoxes(quint16 count, QList<QRect>& boxes, int headerLine, const QString& header);
    // Whether the current token begins a box line ("Clsn2[0] = ...").
    bool isBoxLine() const;
    // corner holds the running corners of the section.
    void parseClsnBox(int corner[4], QList<QRect>& boxes);

    QString m_fileName;
    QString m_text;
    QMessages* m_messages;
    QAirTokenizer m_tokenizer;
    AirToken m_token = TokenEndOfText;
    // A missing value at a line end is reported once; the line end itself is
    // not consumed, so the next line is read as its own.
    bool m_endReported = false;
};
