#include "media/animations/qanimationparser.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QVarLengthArray>

#include <cmath>
#include <limits>

#include "core/base/qmessages.h"
#include "media/animations/animaction.h"
#include "media/animations/animframe.h"
#include "media/animations/qanimations.h"

// The rules here are M.U.G.E.N 1.0's, as it reads an AIR file: a line that
// starts with a digit or a minus is a frame line of at least five values,
// taken apart at its commas; each of the five is read by the number it
// begins with, and whatever else a line holds is passed over. A box count
// must be a whole number above 0 followed by exactly that many box lines,
// and a box corner must hold a number. What the engine refuses is an error;
// what it reads otherwise than written, a warning.

namespace {

// The parse messages share the translation context of the engine-file readers.
QString qobjectText(const char* text)
{
    return QCoreApplication::translate("QObject", text);
}

// The engine reads bytes: its digits are the ASCII ones.
bool isDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c.isNull();
}

QStringView trimmed(QStringView text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && isBlank(text.at(from)))
        ++from;
    while (to > from && isBlank(text.at(to - 1)))
        --to;
    return text.mid(from, to - from);
}

// An optional minus, then digits, and nothing else.
bool isWholeNumber(QStringView text)
{
    const QStringView t = trimmed(text);
    qsizetype i = !t.isEmpty() && t.at(0) == QLatin1Char('-') ? 1 : 0;
    if (i == t.size())
        return false;
    for (; i < t.size(); ++i) {
        if (!isDigit(t.at(i)))
            return false;
    }
    return true;
}

// The digits from `at` on, read as a number held to the range of an int.
int digitsFrom(QStringView text, qsizetype at, bool negative, bool* found = nullptr)
{
    qint64 value = 0;
    bool any = false;
    for (; at < text.size() && isDigit(text.at(at)); ++at) {
        any = true;
        value = qMin<qint64>(value * 10 + (text.at(at).unicode() - '0'), qint64(std::numeric_limits<int>::max()) + 1);
    }
    if (found)
        *found = any;
    value = negative ? -value : value;
    return int(qBound(qint64(std::numeric_limits<int>::min()), value, qint64(std::numeric_limits<int>::max())));
}

// The number a value begins with: blanks, an optional minus, digits; 0 when
// it begins with none.
int leadingNumber(QStringView text)
{
    const QStringView t = trimmed(text);
    const bool negative = t.startsWith(QLatin1Char('-'));
    return digitsFrom(t, negative ? 1 : 0, negative);
}

// The first word of a line: letters, digits, '_' and '.', as the tokenizer
// reads a name.
QStringView firstWord(QStringView line)
{
    qsizetype end = 0;
    while (end < line.size()
           && (line.at(end).isLetterOrNumber() || line.at(end) == QLatin1Char('_') || line.at(end) == QLatin1Char('.')))
        ++end;
    return line.left(end);
}

bool startsWithWord(QStringView text, const char* word)
{
    return text.startsWith(QLatin1String(word), Qt::CaseInsensitive);
}

// A box section's header: a name that begins with "Clsn", then a colon.
bool isBoxHeader(QStringView line)
{
    const QStringView word = firstWord(line);
    if (!startsWithWord(word, "clsn"))
        return false;
    const QStringView rest = trimmed(line.mid(word.size()));
    return rest.startsWith(QLatin1Char(':'));
}

// A box line: a name that begins with "Clsn" and an '=' before the corners.
bool isBoxLine(QStringView line)
{
    return startsWithWord(firstWord(line), "clsn") && !isBoxHeader(line) && line.contains(QLatin1Char('='));
}

ClsnKind boxKind(QStringView word)
{
    if (word.compare(QLatin1String("clsn2default"), Qt::CaseInsensitive) == 0)
        return Clsn2Default;
    if (word.compare(QLatin1String("clsn1default"), Qt::CaseInsensitive) == 0)
        return Clsn1Default;
    if (word.compare(QLatin1String("clsn2"), Qt::CaseInsensitive) == 0)
        return Clsn2;
    if (word.compare(QLatin1String("clsn1"), Qt::CaseInsensitive) == 0)
        return Clsn1;
    return -1;
}

// A value that is no whole number. What the engine reads is said only where
// the value begins with one, as a box count shows it reads those.
QString roughNumber(const QString& what, QStringView value, int read)
{
    const QChar first = value.isEmpty() ? QChar() : value.at(0);
    const bool leads = isDigit(first) || (first == QLatin1Char('-') && value.size() > 1 && isDigit(value.at(1)));
    if (leads)
        return qobjectText(QT_TRANSLATE_NOOP("QObject", "The %1 '%2' is not a whole number: M.U.G.E.N. reads %3"))
            .arg(what, value.toString())
            .arg(read);
    return qobjectText(QT_TRANSLATE_NOOP("QObject", "The %1 '%2' is not a number")).arg(what, value.toString());
}

// A line that begins with a box name and is neither a box count nor a box
// line: the one or the other written wrong.
QString notABoxLine(QStringView text)
{
    const QStringView word = firstWord(text);
    if (trimmed(text.mid(word.size())).startsWith(QLatin1Char('[')))
        return qobjectText(QT_TRANSLATE_NOOP("QObject", "A box line has '=' before its corners: M.U.G.E.N. refuses "
                                                        "'%1'"))
            .arg(text.toString());
    return qobjectText(QT_TRANSLATE_NOOP("QObject", "A box count follows a colon, as in 'Clsn2: 1': M.U.G.E.N. "
                                                    "refuses '%1'"))
        .arg(text.toString());
}

// The values between a line's commas.
using Values = QVarLengthArray<QStringView, 16>;
Values valuesOf(QStringView text)
{
    Values values;
    qsizetype from = 0;
    for (qsizetype at = 0; at <= text.size(); ++at) {
        if (at == text.size() || text.at(at) == QLatin1Char(',')) {
            values.append(text.mid(from, at - from));
            from = at + 1;
        }
    }
    return values;
}

// Where a frame line's values go, in the engine's order.
const char* const frameValueNames[5] = {QT_TRANSLATE_NOOP("QObject", "sprite group"),
                                        QT_TRANSLATE_NOOP("QObject", "sprite number"),
                                        QT_TRANSLATE_NOOP("QObject", "x offset"),
                                        QT_TRANSLATE_NOOP("QObject", "y offset"),
                                        QT_TRANSLATE_NOOP("QObject", "time")};

// A frame line has at most group, number, x, y, time, flip, blending, two
// scales and an angle.
constexpr int FrameValues = 10;

} // namespace

QAnimationParser::QAnimationParser(QMessages* messages, const QString& fileName)
    : m_fileName(fileName), m_messages(messages)
{
}

void QAnimationParser::setText(const QString& text)
{
    setClsnText(text);
    m_numbers.clear();
    seekAction();
}

void QAnimationParser::setClsnText(const QString& text)
{
    m_text = text;
    m_header = QString();
    m_headerLine = -1;
    m_quiet = false;
    m_token = m_tokenizer.setText(m_text);
}

void QAnimationParser::advance()
{
    m_token = m_tokenizer.next();
}

void QAnimationParser::nextLine()
{
    // A comment at the line's end is kept to name the next action.
    if (m_token != TokenEndOfLine && m_token != TokenEndOfText)
        m_token = m_tokenizer.toLineEnd();
    if (m_token == TokenEndOfLine)
        advance();
}

bool QAnimationParser::tokenIs(const char* word) const
{
    return m_tokenizer.view().compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

void QAnimationParser::report(bool isError, const QString& pattern)
{
    if (!m_messages || m_quiet)
        return;
    ++m_told;
    // Every message names the file and the 1-based line of the token at fault.
    const QString text = pattern.arg(m_fileName, QString::number(m_tokenizer.tokenLine() + 1),
                                     m_tokenizer.text());
    if (isError)
        m_messages->addError(text);
    else
        m_messages->addWarning(text);
}

void QAnimationParser::reportAt(bool isError, int line, const QString& text)
{
    if (!m_messages || m_quiet)
        return;
    ++m_told;
    const QString message = QStringLiteral("%1(%2): ").arg(m_fileName, QString::number(line + 1)) + text;
    if (isError)
        m_messages->addError(message);
    else
        m_messages->addWarning(message);
}

void QAnimationParser::seekAction()
{
    for (;;) {
        if (m_token == TokenOpenBracket) {
            const QString header = m_tokenizer.lineText().toString();
            const int line = m_tokenizer.tokenLine();
            advance();
            if (m_token == TokenIdentifier && tokenIs("begin")) {
                m_header = header;
                m_headerLine = line;
                advance();
                return;
            }
            // "[BeginAction 5]": meant as a header, read as another section.
            if (startsWithWord(header.mid(1), "begin"))
                warnNoHeader(line, header);
        } else if (m_token == TokenEndOfText) {
            return;
        } else if (m_token == TokenEndOfLine) {
            advance();
        } else {
            m_token = m_tokenizer.skipLine();
        }
    }
}

void QAnimationParser::warnNoHeader(int line, const QString& header)
{
    reportAt(false, line,
             qobjectText(QT_TRANSLATE_NOOP("QObject", "M.U.G.E.N. reads no action header in '%1': it reads "
                                                      "'[Begin Action n]', one blank between the words, and "
                                                      "passes over the lines up to the next one"))
                 .arg(header));
}

AnimAction* QAnimationParser::parseAction()
{
    AnimAction* action = QAnimations::allocAction();
    action->frames.clear();
    action->number = 0;
    const int commentLine = m_tokenizer.takeLine();
    action->firstLine = commentLine == -1 ? m_tokenizer.line() : commentLine;
    action->headerLine = m_tokenizer.line();
    action->name = m_tokenizer.takeComment().trimmed();
    readHeader(action);

    while (m_token != TokenOpenBracket && m_token != TokenEndOfText) {
        if (AnimFrame* frame = parseFrame())
            action->frames.append(frame);
    }
    m_quiet = false;
    seekAction();
    return action;
}

void QAnimationParser::readHeader(AnimAction* action)
{
    // The engine reads "[Begin Action " and what stands before the closing
    // bracket at the line's end; any other form starts a section it passes over.
    static const QRegularExpression strict(QStringLiteral("^\\[begin action (.*)\\]$"),
                                           QRegularExpression::CaseInsensitiveOption);
    if (m_header.isNull()) {
        // A text without a header: the action is read from where the parser stands.
        reportAt(true, 0,
                 qobjectText(QT_TRANSLATE_NOOP("QObject", "No action header: an action starts '[Begin Action n]'")));
        return;
    }
    const int line = m_headerLine;
    const QString header = m_header;
    m_header = QString();
    m_headerLine = -1;
    const QRegularExpressionMatch match = strict.match(header);
    QStringView number;
    if (match.hasMatch()) {
        number = QStringView(header).mid(match.capturedStart(1), match.capturedLength(1));
    } else {
        // The first number after "Begin", however the rest is written.
        number = QStringView(header).mid(1);
        qsizetype at = 0;
        while (at < number.size()
               && !(isDigit(number.at(at))
                    || (number.at(at) == QLatin1Char('-') && at + 1 < number.size() && isDigit(number.at(at + 1)))))
            ++at;
        number = number.mid(at);
    }
    action->number = leadingNumber(number);
    if (!match.hasMatch()) {
        // Its lines are kept, unchecked: the engine never reads them.
        warnNoHeader(line, header);
        m_quiet = true;
    } else if (trimmed(number).isEmpty()) {
        reportAt(false, line, qobjectText(QT_TRANSLATE_NOOP("QObject", "The action has no number")));
    } else if (!isWholeNumber(number)) {
        reportAt(false, line,
                 qobjectText(QT_TRANSLATE_NOOP("QObject", "The action number '%1' is not a whole number"))
                     .arg(trimmed(number).toString()));
    } else if (m_numbers.contains(action->number)) {
        reportAt(false, line,
                 qobjectText(QT_TRANSLATE_NOOP("QObject", "Action %1 is defined again: line %2 defines it first"))
                     .arg(action->number)
                     .arg(m_numbers.value(action->number) + 1));
    }
    if (match.hasMatch() && !m_numbers.contains(action->number))
        m_numbers.insert(action->number, line);
    nextLine();
}

namespace {

// Whether a marker or box line of the frame has been read.
bool marked(const AnimFrame* frame)
{
    for (int l = LineFirst + 1; l < LineCount; ++l) {
        if (l != LineFrame && frame->lines[l] != -1)
            return true;
    }
    return false;
}

} // namespace

void QAnimationParser::startIfUnmarked(AnimFrame* frame) const
{
    // A frame begins at its first line that counts.
    if (!marked(frame))
        frame->lines[LineFirst] = m_tokenizer.line();
}

void QAnimationParser::passOver(AnimFrame* frame, int line, QStringView text)
{
    // A line of text without ";": the engine passes over all of it.
    const QStringView word = firstWord(text);
    reportAt(false, line,
             qobjectText(QT_TRANSLATE_NOOP("QObject", "M.U.G.E.N. ignores the line '%1': a comment starts with ';'"))
                 .arg((word.isEmpty() ? text : word).toString()));
    nextLine();
    if (frame)
        startIfUnmarked(frame);
}

bool QAnimationParser::parseBoxCorners(int line, QStringView text, int corner[4], QList<QRect>& boxes, bool tell)
{
    // The first fault of the line is told; every corner read is kept, and one
    // that cannot be read keeps its running value, so the box outlives a save.
    QString fault;
    QString rough;
    const QStringView corners = text.mid(text.indexOf(QLatin1Char('=')) + 1);
    const Values values = valuesOf(corners);
    if (values.size() < 4)
        fault = qobjectText(QT_TRANSLATE_NOOP("QObject", "A box has four corners, x1, y1, x2, y2: M.U.G.E.N. refuses "
                                                         "one of %1"))
                    .arg(values.size());
    for (int c = 0; c < 4 && c < values.size(); ++c) {
        // The engine reads the number a corner holds, from its first digit
        // or minus on; a corner with neither is refused.
        const QStringView value = trimmed(values.at(c));
        qsizetype at = 0;
        while (at < value.size() && !isDigit(value.at(at)) && value.at(at) != QLatin1Char('-'))
            ++at;
        if (at == value.size()) {
            if (fault.isNull())
                fault = value.isEmpty() ? qobjectText(QT_TRANSLATE_NOOP("QObject", "A box corner is empty: "
                                                                                   "M.U.G.E.N. refuses the box"))
                                        : qobjectText(QT_TRANSLATE_NOOP("QObject", "The box corner '%1' holds no "
                                                                                   "number: M.U.G.E.N. refuses the "
                                                                                   "box"))
                                              .arg(value.toString());
            continue;
        }
        const bool negative = value.at(at) == QLatin1Char('-');
        corner[c] = digitsFrom(value, negative ? at + 1 : at, negative);
        if (rough.isNull() && !isWholeNumber(value))
            rough = roughNumber(qobjectText(QT_TRANSLATE_NOOP("QObject", "box corner")), value, corner[c]);
    }
    for (qsizetype c = 4; rough.isNull() && c < values.size(); ++c) {
        if (!trimmed(values.at(c)).isEmpty())
            rough = qobjectText(QT_TRANSLATE_NOOP("QObject", "A box has four corners: M.U.G.E.N. passes over '%1'"))
                        .arg(trimmed(values.at(c)).toString());
    }
    if (tell && !fault.isNull())
        reportAt(true, line, fault);
    else if (tell && !rough.isNull())
        reportAt(false, line, rough);
    int box[4] = {corner[0], corner[1], corner[2], corner[3]};
    if (box[2] < box[0])
        std::swap(box[0], box[2]);
    if (box[3] < box[1])
        std::swap(box[1], box[3]);
    boxes.append(QRect(QPoint(box[0], box[1]), QPoint(box[2], box[3])));
    return fault.isNull();
}

void QAnimationParser::parseBoxSection(QList<QRect> lists[4], AnimFrame* frame)
{
    const int headerLine = m_tokenizer.tokenLine();
    const QStringView headerText = m_tokenizer.lineText();
    const QStringView word = firstWord(headerText);
    ClsnKind kind = boxKind(word);
    const QStringView countText = trimmed(headerText.mid(headerText.indexOf(QLatin1Char(':')) + 1));
    // The count: a whole number above 0, read by the digits it begins with.
    bool counted = false;
    const int count = digitsFrom(countText, 0, false, &counted);
    bool good = false;
    if (kind < 0) {
        reportAt(true, headerLine,
                 qobjectText(QT_TRANSLATE_NOOP("QObject", "'%1' is no box kind: M.U.G.E.N. reads Clsn1, Clsn2, "
                                                          "Clsn1Default and Clsn2Default"))
                     .arg(word.toString()));
        kind = word.endsWith(QLatin1String("default"), Qt::CaseInsensitive) ? Clsn2Default : Clsn2;
    } else if (!counted || count == 0) {
        reportAt(true, headerLine,
                 countText.isEmpty()
                     ? qobjectText(QT_TRANSLATE_NOOP("QObject", "%1 gives no box count: M.U.G.E.N. refuses the "
                                                                "boxes"))
                           .arg(word.toString())
                     : qobjectText(QT_TRANSLATE_NOOP("QObject", "%1: the box count '%2' is no whole number above 0: "
                                                                "M.U.G.E.N. refuses the boxes"))
                           .arg(word.toString(), countText.toString()));
    } else {
        good = true;
    }
    if (frame)
        frame->lines[LineClsnHeader + kind] = headerLine;
    nextLine();

    // Worded only when told.
    const auto header = [word]() { return word.toString(); };
    const auto boxesText = [count]() {
        return count == 1 ? qobjectText(QT_TRANSLATE_NOOP("QObject", "1 box"))
                          : qobjectText(QT_TRANSLATE_NOOP("QObject", "%1 boxes")).arg(count);
    };
    auto announced = [&](int found) {
        const QString follow = found == 1 ? qobjectText(QT_TRANSLATE_NOOP("QObject", "1 follows"))
                                          : qobjectText(QT_TRANSLATE_NOOP("QObject", "%1 follow")).arg(found);
        reportAt(true, headerLine,
                 qobjectText(QT_TRANSLATE_NOOP("QObject", "%1: %2 announces %3, %4"))
                     .arg(header(), countText.toString(), boxesText(), follow));
    };
    int found = 0;
    int lastLine = headerLine;
    // A corner a box line leaves out keeps the value it had on the line
    // before, within one section.
    int corner[4] = {0, 0, -1, -1};
    bool cut = false;
    for (;;) {
        if (m_token == TokenOpenBracket || m_token == TokenEndOfText) {
            cut = true;
            break;
        }
        if (m_token == TokenEndOfLine) {
            advance();
            continue;
        }
        const QStringView line = m_tokenizer.lineText();
        const int at = m_tokenizer.tokenLine();
        if (isBoxLine(line)) {
            const QStringView name = firstWord(line);
            // The engine counts a box line of any name that begins with Clsn
            // as one of its header's.
            if (good && boxKind(name) != Clsn1 && boxKind(name) != Clsn2)
                reportAt(false, at,
                         qobjectText(QT_TRANSLATE_NOOP("QObject", "'%1' names no box kind: M.U.G.E.N. counts it "
                                                                  "as a box of its header"))
                             .arg(name.toString()));
            // Past a fault the section's other lines are read without a word.
            if (!parseBoxCorners(at, line, corner, lists[kind], good))
                good = false;
            ++found;
            lastLine = at;
            nextLine();
            continue;
        }
        // Among the boxes announced, a line of text or a box line without
        // '=' is the fault; a frame line or a marker shows the count is.
        if (good && found < count && startsWithWord(firstWord(line), "clsn") && !isBoxHeader(line)) {
            reportAt(true, at, notABoxLine(line));
            good = false;
            ++found;
            lastLine = at;
            nextLine();
            continue;
        }
        const QChar first = line.isEmpty() ? QChar() : line.at(0);
        const bool text = !(isDigit(first) || first == QLatin1Char('-')) && !isBoxHeader(line)
                          && !startsWithWord(firstWord(line), "clsn") && !startsWithWord(firstWord(line), "loopstart")
                          && !startsWithWord(firstWord(line), "interpolate");
        if (good && text && found < count) {
            const qsizetype equals = line.indexOf(QLatin1Char('='));
            reportAt(true, at,
                     qobjectText(QT_TRANSLATE_NOOP("QObject", "'%1' is no box line: '%2' announces %3, and "
                                                              "M.U.G.E.N. refuses any other line among them"))
                         .arg(trimmed(equals > 0 ? line.left(equals) : line).toString(),
                              trimmed(headerText).toString(), boxesText()));
            good = false;
            ++found;
            lastLine = at;
            nextLine();
            continue;
        }
        break;
    }
    if (frame)
        frame->lines[LineClsnLast + kind] = lastLine;
    if (good && found == count && !isWholeNumber(countText))
        reportAt(false, headerLine,
                 qobjectText(QT_TRANSLATE_NOOP("QObject", "%1: the box count '%2' is not a whole number: M.U.G.E.N. "
                                                          "reads %3"))
                     .arg(header(), countText.toString())
                     .arg(count));
    if (good && found != count) {
        // A section header or the end of the text cuts the section short:
        // the engine passes over it.
        if (cut && found < count) {
            reportAt(false, headerLine,
                     qobjectText(QT_TRANSLATE_NOOP("QObject", "%1: %2 announces %3, and the action ends after %4: "
                                                              "M.U.G.E.N. passes over them"))
                         .arg(header(), countText.toString(), boxesText())
                         .arg(found));
        } else {
            announced(found);
        }
    }
}

void QAnimationParser::passOverBoxes(QList<QRect> lists[4], AnimFrame* frame)
{
    // A box line with no count above it, and the ones that follow it.
    const int line = m_tokenizer.tokenLine();
    const QStringView text = m_tokenizer.lineText();
    const QStringView word = firstWord(text);
    const ClsnKind kind = boxKind(word) == Clsn1 ? Clsn1 : Clsn2;
    const bool box = isBoxLine(text) && text.mid(text.indexOf(QLatin1Char('='))).contains(QLatin1Char(','));
    if (box)
        reportAt(true, line,
                 qobjectText(QT_TRANSLATE_NOOP("QObject", "'%1' has no box count above it: M.U.G.E.N. refuses a box "
                                                          "outside a section such as 'Clsn2: 1'"))
                     .arg(word.toString()));
    else
        reportAt(true, line, notABoxLine(text));
    if (frame && frame->lines[LineClsnHeader + kind] == -1)
        frame->lines[LineClsnHeader + kind] = line;
    int last = line;
    int corner[4] = {0, 0, -1, -1};
    if (box)
        parseBoxCorners(line, text, corner, lists[kind], false);
    nextLine();
    while (m_token == TokenIdentifier && isBoxLine(m_tokenizer.lineText())) {
        last = m_tokenizer.tokenLine();
        parseBoxCorners(last, m_tokenizer.lineText(), corner, lists[kind], false);
        nextLine();
    }
    if (frame && frame->lines[LineClsnLast + kind] == -1)
        frame->lines[LineClsnLast + kind] = last;
}

void QAnimationParser::parseInterpolate(AnimFrame* frame, int line, QStringView text)
{
    AnimFrameData& d = frame->data;
    const QStringView type = firstWord(trimmed(text.mid(firstWord(text).size())));
    if (type.compare(QLatin1String("offset"), Qt::CaseInsensitive) == 0) {
        frame->lines[LineInterpolateOffset] = line;
        d.iOffset = true;
    } else if (type.compare(QLatin1String("blend"), Qt::CaseInsensitive) == 0) {
        frame->lines[LineInterpolateBlend] = line;
        d.iBlend = true;
    } else if (type.compare(QLatin1String("scale"), Qt::CaseInsensitive) == 0) {
        frame->lines[LineInterpolateScale] = line;
        d.iScale = true;
    } else if (type.compare(QLatin1String("angle"), Qt::CaseInsensitive) == 0) {
        frame->lines[LineInterpolateAngle] = line;
        d.iAngle = true;
    } else if (type.isEmpty()) {
        reportAt(false, line,
                 qobjectText(QT_TRANSLATE_NOOP("QObject", "Interpolate names no type: Offset, Blend, Scale or Angle")));
    } else {
        reportAt(false, line,
                 qobjectText(QT_TRANSLATE_NOOP("QObject", "Invalid interpolation type '%1'")).arg(type.toString()));
    }
}

AnimFrame* QAnimationParser::parseFrame()
{
    AnimFrame* frame = QAnimations::allocFrame();
    for (qint32& l : frame->lines)
        l = -1;
    frame->lines[LineFirst] = m_tokenizer.line();
    frame->data = AnimFrameData();
    frame->data.src = 256;
    frame->data.dst = 256;
    for (QList<QRect>& boxes : frame->clsn)
        boxes.clear();
    AnimFrameData& d = frame->data;
    const int told = m_told;

    // Marker and box lines up to the frame line, the one that starts with a
    // digit or a minus. The engine passes over any other line.
    for (;;) {
        if (m_token == TokenEndOfLine) {
            advance();
            continue;
        }
        if (m_token == TokenOpenBracket || m_token == TokenEndOfText)
            break;
        const QStringView text = m_tokenizer.lineText();
        const int line = m_tokenizer.tokenLine();
        const QChar first = text.isEmpty() ? QChar() : text.at(0);
        if (isDigit(first) || first == QLatin1Char('-'))
            break;
        const QStringView word = firstWord(text);
        if (startsWithWord(word, "clsn")) {
            if (isBoxHeader(text))
                parseBoxSection(frame->clsn, frame);
            else
                passOverBoxes(frame->clsn, frame);
        } else if (word.compare(QLatin1String("loopstart"), Qt::CaseInsensitive) == 0) {
            frame->lines[LineLoopStart] = line;
            d.loop = true;
            const QStringView rest = trimmed(text.mid(word.size()));
            if (!rest.isEmpty())
                reportAt(false, line,
                         qobjectText(QT_TRANSLATE_NOOP("QObject", "Loopstart stands alone on its line: M.U.G.E.N. "
                                                                  "passes over '%1'"))
                             .arg(rest.toString()));
            nextLine();
        } else if (word.compare(QLatin1String("interpolate"), Qt::CaseInsensitive) == 0) {
            parseInterpolate(frame, line, text);
            nextLine();
        } else {
            passOver(frame, line, text);
        }
    }

    // Markers or boxes with no frame line before the next header or the end:
    // the frame ends here so the header still starts its own action. Without
    // them there is no frame at all.
    if (m_token == TokenOpenBracket || m_token == TokenEndOfText) {
        if (!marked(frame)) {
            QAnimations::recycleFrame(frame);
            return nullptr;
        }
        frame->lines[LineFrame] = m_tokenizer.tokenLine();
        int first = LineCount;
        for (int l = LineFirst + 1; l < LineCount; ++l) {
            if (l != LineFrame && frame->lines[l] != -1 && (first == LineCount || frame->lines[l] < frame->lines[first]))
                first = l;
        }
        // Unless its lines were told of already.
        if (m_told == told)
            reportAt(false, frame->lines[first],
                     qobjectText(QT_TRANSLATE_NOOP("QObject", "No frame line follows: M.U.G.E.N. passes over the "
                                                              "lines from here to the end of the action")));
        return frame;
    }
    frame->lines[LineFrame] = m_tokenizer.tokenLine();
    parseFrameLine(d, frame->lines[LineFrame], m_tokenizer.lineText());
    nextLine();
    return frame;
}

void QAnimationParser::parseFrameLine(AnimFrameData& d, int line, QStringView text)
{
    // The values between the commas; an empty one at the end does not count.
    const Values values = valuesOf(text);
    const qsizetype count = values.size() - (trimmed(values.last()).isEmpty() ? 1 : 0);
    qint32* const fields[5] = {nullptr, nullptr, &d.x, &d.y, &d.time};
    QString rough;
    for (int v = 0; v < 5 && v < values.size(); ++v) {
        const QStringView value = trimmed(values.at(v));
        const int number = leadingNumber(value);
        if (v == 0)
            d.group = qint16(number);
        else if (v == 1)
            d.number = qint16(number);
        else
            *fields[v] = number;
        if (!rough.isNull() || v >= count)
            continue;
        if (value.isEmpty())
            rough = qobjectText(QT_TRANSLATE_NOOP("QObject", "The %1 is empty"))
                        .arg(qobjectText(frameValueNames[v]));
        else if (!isWholeNumber(value))
            rough = roughNumber(qobjectText(frameValueNames[v]), value, number);
    }
    if (count < 5) {
        reportAt(true, line,
                 qobjectText(QT_TRANSLATE_NOOP("QObject", "Too few values: a frame line is group, number, x, y, time, "
                                                          "and M.U.G.E.N. refuses one of %1"))
                     .arg(count));
        return;
    }

    // Flip column.
    const QStringView flip = values.size() > 5 ? trimmed(values.at(5)) : QStringView();
    if (flip.compare(QLatin1String("H"), Qt::CaseInsensitive) == 0)
        d.flip = 2;
    else if (flip.compare(QLatin1String("V"), Qt::CaseInsensitive) == 0)
        d.flip = 1;
    else if (flip.compare(QLatin1String("VH"), Qt::CaseInsensitive) == 0
             || flip.compare(QLatin1String("HV"), Qt::CaseInsensitive) == 0)
        d.flip = 3;
    else if (!flip.isEmpty() && rough.isNull())
        rough = qobjectText(QT_TRANSLATE_NOOP("QObject", "Invalid flip type '%1'")).arg(flip.toString());

    // Blending column.
    const QStringView blend = values.size() > 6 ? trimmed(values.at(6)) : QStringView();
    static const QRegularExpression weighted(QStringLiteral("^AS([0-9]{1,3})D([0-9]{1,3})$"),
                                             QRegularExpression::CaseInsensitiveOption);
    QRegularExpressionMatch match;
    if (blend.compare(QLatin1String("A"), Qt::CaseInsensitive) == 0) {
        d.trans = 1;
        d.src = 256;
        d.dst = 256;
    } else if (blend.compare(QLatin1String("A1"), Qt::CaseInsensitive) == 0) {
        d.trans = 1;
        d.src = 256;
        d.dst = 128;
    } else if (blend.compare(QLatin1String("S"), Qt::CaseInsensitive) == 0) {
        d.trans = 2;
    } else if ((match = weighted.match(blend.toString())).hasMatch()) {
        d.trans = 1;
        d.src = quint16(match.captured(1).toUInt());
        d.dst = quint16(match.captured(2).toUInt());
    } else if (!blend.isEmpty() && rough.isNull()) {
        rough = qobjectText(QT_TRANSLATE_NOOP("QObject", "Invalid transparency '%1'")).arg(blend.toString());
    }

    // Scale and angle columns.
    float* const numbers[3] = {&d.scaleX, &d.scaleY, &d.angle};
    for (int n = 0; n < 3 && 7 + n < values.size(); ++n) {
        const QStringView value = trimmed(values.at(7 + n));
        if (value.isEmpty())
            continue;
        bool ok = false;
        const float read = value.toFloat(&ok);
        if (ok && std::isfinite(read))
            *numbers[n] = read;
        else if (rough.isNull())
            rough = qobjectText(QT_TRANSLATE_NOOP("QObject", "'%1' is not a number: M.U.G.E.N. reads scales and an "
                                                             "angle here"))
                        .arg(value.toString());
    }
    for (qsizetype v = FrameValues; rough.isNull() && v < values.size(); ++v) {
        if (!trimmed(values.at(v)).isEmpty())
            rough = qobjectText(QT_TRANSLATE_NOOP("QObject", "A frame line holds at most ten values: M.U.G.E.N. "
                                                             "passes over '%1'"))
                        .arg(trimmed(values.at(v)).toString());
    }
    if (!rough.isNull())
        reportAt(false, line, rough);
}

void QAnimationParser::parseClsnSections(QList<QRect> lists[4])
{
    while (m_token != TokenEndOfText) {
        if (m_token == TokenEndOfLine) {
            advance();
            continue;
        }
        const QStringView text = m_tokenizer.lineText();
        if (m_token == TokenIdentifier && isBoxHeader(text)) {
            parseBoxSection(lists, nullptr);
            continue;
        }
        report(false, QStringLiteral("%1(%2): Unknown identifier '%3'"));
        nextLine();
    }
}
