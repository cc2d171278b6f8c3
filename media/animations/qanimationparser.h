#pragma once
// Recursive-descent reader of AIR text: whole files, one action typed or
// pasted as text, and bare collision-box sections. It never stops on bad
// input; every problem goes to the message list with its file and line, as
// an error where M.U.G.E.N. refuses the text and a warning where it reads it
// otherwise than it is written.

#include <QHash>
#include <QList>
#include <QObject>
#include <QRect>
#include <QString>

#include "media/animations/qairtokenizer.h"

class QMessages;
struct AnimAction;
struct AnimFrame;
struct AnimFrameData;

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
    // Moves to the first token of the next line that holds one.
    void nextLine();
    // pattern holds %1 file, %2 line, %3 token text.
    void report(bool isError, const QString& pattern);
    // A message about a line other than the current token's (0-based).
    void reportAt(bool isError, int line, const QString& text);
    bool tokenIs(const char* word) const;

    // The header line seekAction stopped on: its number, and whether the
    // engine reads it as one.
    void readHeader(AnimAction* action);
    void warnNoHeader(int line, const QString& header);
    void startIfUnmarked(AnimFrame* frame) const;
    // A line the engine passes over, told and left behind.
    void passOver(AnimFrame* frame, int line, QStringView text);
    void parseInterpolate(AnimFrame* frame, int line, QStringView text);
    void parseFrameLine(AnimFrameData& data, int line, QStringView text);
    // A box section from its header on, into the list of its kind; a box
    // line may name either kind, the header decides. frame, when given,
    // takes the section's lines.
    void parseBoxSection(QList<QRect> lists[4], AnimFrame* frame);
    // Box lines with no section of their own.
    void passOverBoxes(QList<QRect> lists[4], AnimFrame* frame);
    // The corners after the '=' of a box line, over the section's running
    // corners, appended to boxes; false where the engine refuses them. Told
    // only when tell is set.
    bool parseBoxCorners(int line, QStringView text, int corner[4], QList<QRect>& boxes, bool tell);

    QString m_fileName;
    QString m_text;
    QMessages* m_messages;
    QAirTokenizer m_tokenizer;
    AirToken m_token = TokenEndOfText;
    QString m_header;
    int m_headerLine = -1;
    // The action numbers read so far, with the line of each header.
    QHash<int, int> m_numbers;
    // Messages given so far.
    int m_told = 0;
    // The body of a header the engine does not read is not checked.
    bool m_quiet = false;
};
