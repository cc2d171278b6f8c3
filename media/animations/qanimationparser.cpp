#include "media/animations/qanimationparser.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include "core/base/qmessages.h"
#include "media/animations/animaction.h"
#include "media/animations/animframe.h"
#include "media/animations/qanimations.h"

namespace {

// The parse messages share the translation context of the engine-file readers.
QString qobjectText(const char* text)
{
    return QCoreApplication::translate("QObject", text);
}

} // namespace

QAnimationParser::QAnimationParser(QMessages* messages, const QString& fileName)
    : m_fileName(fileName), m_messages(messages)
{
}

void QAnimationParser::setText(const QString& text)
{
    setClsnText(text);
    seekAction();
}

void QAnimationParser::setClsnText(const QString& text)
{
    m_text = text;
    m_endReported = false;
    m_token = m_tokenizer.setText(m_text);
}

void QAnimationParser::advance()
{
    m_token = m_tokenizer.next();
    m_endReported = false;
}

bool QAnimationParser::tokenIs(const char* word) const
{
    return m_tokenizer.view().compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

void QAnimationParser::report(bool isError, const QString& pattern)
{
    if (!m_messages)
        return;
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
    if (!m_messages)
        return;
    const QString message = QStringLiteral("%1(%2): ").arg(m_fileName, QString::number(line + 1)) + text;
    if (isError)
        m_messages->addError(message);
    else
        m_messages->addWarning(message);
}

void QAnimationParser::reportUnexpected()
{
    const bool atEnd = m_token == TokenEndOfLine || m_token == TokenEndOfText;
    if (atEnd) {
        if (m_endReported)
            return;
        m_endReported = true;
        // The end has no text to quote.
        reportAt(true, m_tokenizer.tokenLine(),
                 qobjectText(QT_TRANSLATE_NOOP("QObject", "Missing value at the end of the line")));
        return;
    }
    report(true,
           qobjectText(QT_TRANSLATE_NOOP("QObject", "%1(%2): Unexpected token '%3'")));
}

void QAnimationParser::expect(AirToken kind)
{
    if (m_token != kind)
        reportUnexpected();
    if (m_token != TokenEndOfLine && m_token != TokenEndOfText)
        advance();
}

void QAnimationParser::expectKeyword(AirToken kind, const QString& word)
{
    if (m_token != kind
        || m_tokenizer.view().compare(word, Qt::CaseInsensitive) != 0)
        reportUnexpected();
    if (m_token != TokenEndOfLine && m_token != TokenEndOfText)
        advance();
}

void QAnimationParser::expectEndOfLine()
{
    if (m_token != TokenEndOfLine && m_token != TokenEndOfText) {
        report(true,
               qobjectText(QT_TRANSLATE_NOOP("QObject", "%1(%2): Unexpected token '%3' - code ends before line")));
        m_token = m_tokenizer.skipLine();
        m_endReported = false;
    }
    if (m_token == TokenEndOfLine)
        advance();
}

void QAnimationParser::seekAction()
{
    for (;;) {
        if (m_token == TokenOpenBracket) {
            advance();
            if (m_token == TokenIdentifier && tokenIs("begin")) {
                advance();
                return;
            }
        } else if (m_token == TokenEndOfText) {
            return;
        } else if (m_token == TokenEndOfLine) {
            advance();
        } else {
            m_token = m_tokenizer.skipLine();
            m_endReported = false;
        }
    }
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

    expectKeyword(TokenIdentifier, QStringLiteral("action"));
    if (m_token == TokenInteger)
        action->number = m_tokenizer.toInt();
    expect(TokenInteger);
    expect(TokenCloseBracket);
    expectEndOfLine();

    while (m_token != TokenOpenBracket && m_token != TokenEndOfText) {
        if (AnimFrame* frame = parseFrame())
            action->frames.append(frame);
    }
    seekAction();
    return action;
}

quint16 QAnimationParser::parseClsnHeader()
{
    expect(TokenColon);
    const quint16 count = m_token == TokenInteger ? quint16(m_tokenizer.toInt()) : 0;
    expect(TokenInteger);
    return count;
}

void QAnimationParser::parseClsnBox(int corner[4], QList<QRect>& boxes)
{
    // The box line's own name was checked by the caller; it does not matter
    // which kind it names, the header decides (as the engine reads it).
    advance();
    expect(TokenOpenBracket);
    expect(TokenInteger);
    expect(TokenCloseBracket);
    expect(TokenEquals);
    for (int c = 0; c < 4; ++c) {
        if (m_token == TokenInteger)
            corner[c] = m_tokenizer.toInt();
        expect(TokenInteger);
        if (c < 3)
            expect(TokenComma);
    }
    if (corner[2] < corner[0])
        std::swap(corner[0], corner[2]);
    if (corner[3] < corner[1])
        std::swap(corner[1], corner[3]);
    boxes.append(QRect(QPoint(corner[0], corner[1]), QPoint(corner[2], corner[3])));
}

bool QAnimationParser::isBoxLine() const
{
    if (m_token != TokenIdentifier || !(tokenIs("clsn1") || tokenIs("clsn2") || tokenIs("clsn")))
        return false;
    QAirTokenizer probe = m_tokenizer;
    return probe.next() == TokenOpenBracket;
}

bool QAnimationParser::parseClsnBoxes(quint16 count, QList<QRect>& boxes, int headerLine, const QString& header)
{
    // A corner a box line leaves out keeps the value it had on the line
    // before, within one section.
    int corner[4] = {0, 0, -1, -1};
    int found = 0;
    auto parseBox = [&]() {
        if (tokenIs("clsn"))
            // The engine counts a box line of no kind as one of its header's.
            report(false, qobjectText(QT_TRANSLATE_NOOP(
                              "QObject", "%1(%2): '%3' names no box kind: M.U.G.E.N. counts it as a box of its header")));
        parseClsnBox(corner, boxes);
        ++found;
    };
    auto refuse = [&]() {
        const QString boxesText = count == 1 ? qobjectText(QT_TRANSLATE_NOOP("QObject", "1 box"))
                                             : qobjectText(QT_TRANSLATE_NOOP("QObject", "%1 boxes")).arg(count);
        const QString follow = found == 1 ? qobjectText(QT_TRANSLATE_NOOP("QObject", "1 follows"))
                                          : qobjectText(QT_TRANSLATE_NOOP("QObject", "%1 follow")).arg(found);
        reportAt(true, headerLine,
                 qobjectText(QT_TRANSLATE_NOOP("QObject", "%1: %2 announces %3, %4"))
                     .arg(header, QString::number(count), boxesText, follow));
    };
    for (int k = 0; k < count; ++k) {
        expectEndOfLine();
        // A count larger than the box lines present must not swallow the
        // frame line or the next section as boxes: the section ends here and
        // the current line is read as what it is.
        if (!isBoxLine()) {
            refuse();
            return false;
        }
        parseBox();
    }
    // Box lines beyond the count: the engine refuses the action.
    bool more = false;
    while (m_token == TokenEndOfLine) {
        QAirTokenizer probe = m_tokenizer;
        if (probe.next() != TokenIdentifier)
            break;
        const QString word = probe.text();
        if (word.compare(QLatin1String("clsn1"), Qt::CaseInsensitive) != 0
            && word.compare(QLatin1String("clsn2"), Qt::CaseInsensitive) != 0
            && word.compare(QLatin1String("clsn"), Qt::CaseInsensitive) != 0)
            break;
        if (probe.next() != TokenOpenBracket)
            break;
        advance();
        parseBox();
        more = true;
    }
    if (more)
        refuse();
    return true;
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

    // Marker and box lines until the frame line, the one that starts with a
    // number. A line that starts with anything else is reported and passed
    // over: the engine skips it, so it never becomes a frame.
    while (m_token != TokenInteger && m_token != TokenFloat && m_token != TokenOpenBracket
           && m_token != TokenEndOfText) {
        if (m_token != TokenIdentifier) {
            if (m_token != TokenEndOfLine)
                reportUnexpected();
            m_token = m_tokenizer.skipLine();
            m_endReported = false;
            if (m_token == TokenEndOfLine)
                advance();
            startIfUnmarked(frame);
            continue;
        }
        int kind = -1;
        if (tokenIs("clsn2default")) {
            kind = Clsn2Default;
        } else if (tokenIs("clsn1default")) {
            kind = Clsn1Default;
        } else if (tokenIs("clsn2")) {
            kind = Clsn2;
        } else if (tokenIs("clsn1")) {
            kind = Clsn1;
        } else if (tokenIs("loopstart")) {
            frame->lines[LineLoopStart] = m_tokenizer.line();
            d.loop = true;
            advance();
        } else if (tokenIs("interpolate")) {
            advance();
            if (m_token == TokenIdentifier) {
                if (tokenIs("offset")) {
                    frame->lines[LineInterpolateOffset] = m_tokenizer.line();
                    d.iOffset = true;
                } else if (tokenIs("blend")) {
                    frame->lines[LineInterpolateBlend] = m_tokenizer.line();
                    d.iBlend = true;
                } else if (tokenIs("scale")) {
                    frame->lines[LineInterpolateScale] = m_tokenizer.line();
                    d.iScale = true;
                } else if (tokenIs("angle")) {
                    frame->lines[LineInterpolateAngle] = m_tokenizer.line();
                    d.iAngle = true;
                } else {
                    report(false,
                           qobjectText(QT_TRANSLATE_NOOP("QObject", "%1(%2): Invalid interpolation type '%3'")));
                }
            }
            expect(TokenIdentifier);
        } else {
            // A line of text without ";": the engine passes over all of it.
            report(false, qobjectText(QT_TRANSLATE_NOOP("QObject", "%1(%2): M.U.G.E.N. ignores the line '%3': a comment starts with ';'")));
            m_token = m_tokenizer.skipLine();
            m_endReported = false;
            if (m_token == TokenEndOfLine)
                advance();
            startIfUnmarked(frame);
            continue;
        }

        if (kind >= 0) {
            const QString header = m_tokenizer.text();
            advance();
            frame->lines[LineClsnHeader + kind] = m_tokenizer.line();
            const int headerLine = m_tokenizer.tokenLine();
            const quint16 count = parseClsnHeader();
            const bool complete = parseClsnBoxes(count, frame->clsn[kind], headerLine, header);
            frame->lines[LineClsnLast + kind] =
                m_tokenizer.line() - (m_token == TokenEndOfLine ? 1 : 0);
            if (!complete)
                continue;
        }
        expectEndOfLine();
    }

    // Markers or boxes with no frame line before the next header or the end:
    // the frame ends here so the header still starts its own action. Without
    // them there is no frame at all.
    if (m_token == TokenOpenBracket || m_token == TokenEndOfText) {
        if (!marked(frame)) {
            QAnimations::recycleFrame(frame);
            return nullptr;
        }
        frame->lines[LineFrame] = m_tokenizer.line();
        reportUnexpected();
        return frame;
    }
    frame->lines[LineFrame] = m_tokenizer.line();

    for (int field = 0; field < 5; ++field) {
        if (m_token == TokenEndOfLine || m_token == TokenEndOfText) {
            // The engine needs group, number, x, y and time.
            if (!m_endReported)
                reportAt(true, m_tokenizer.tokenLine(), qobjectText(QT_TRANSLATE_NOOP("QObject", "Too few values in the frame")));
            m_endReported = true;
            break;
        }
        if (m_token == TokenInteger) {
            const int value = m_tokenizer.toInt();
            switch (field) {
            case 0: d.group = qint16(value); break;
            case 1: d.number = qint16(value); break;
            case 2: d.x = value; break;
            case 3: d.y = value; break;
            default: d.time = value; break;
            }
        }
        expect(TokenInteger);
        if (field < 4 && m_token != TokenEndOfLine && m_token != TokenEndOfText)
            expect(TokenComma);
    }

    // Flip column.
    if (m_token == TokenComma) {
        advance();
        if (m_token == TokenIdentifier) {
            if (tokenIs("H"))
                d.flip = 2;
            else if (tokenIs("V"))
                d.flip = 1;
            else if (tokenIs("VH") || tokenIs("HV"))
                d.flip = 3;
            else
                report(false,
                       qobjectText(QT_TRANSLATE_NOOP("QObject", "%1(%2): Invalid flip type '%3'")));
            advance();
        }

        // Blending column.
        if (m_token == TokenComma) {
            advance();
            if (m_token == TokenIdentifier) {
                static const QRegularExpression weighted(
                    QStringLiteral("^AS([0-9]{1,3})D([0-9]{1,3})$"),
                    QRegularExpression::CaseInsensitiveOption);
                const QString word = m_tokenizer.text();
                QRegularExpressionMatch match;
                if (tokenIs("A")) {
                    d.trans = 1;
                    d.src = 256;
                    d.dst = 256;
                } else if (tokenIs("A1")) {
                    d.trans = 1;
                    d.src = 256;
                    d.dst = 128;
                } else if (tokenIs("S")) {
                    d.trans = 2;
                } else if ((match = weighted.match(word)).hasMatch()) {
                    d.trans = 1;
                    d.src = quint16(match.captured(1).toUInt());
                    d.dst = quint16(match.captured(2).toUInt());
                } else {
                    report(false,
                           qobjectText(QT_TRANSLATE_NOOP("QObject", "%1(%2): Invalid transparency '%3'")));
                }
                advance();
            }

            // Scale and angle columns.
            float* const numbers[3] = {&d.scaleX, &d.scaleY, &d.angle};
            for (float* value : numbers) {
                if (m_token != TokenComma)
                    break;
                advance();
                if (m_token == TokenInteger || m_token == TokenFloat) {
                    *value = m_tokenizer.toFloat();
                    advance();
                }
            }
        }
    }

    expectEndOfLine();
    return frame;
}

void QAnimationParser::parseClsnSections(QList<QRect> lists[4])
{
    while (m_token != TokenEndOfText) {
        if (m_token == TokenEndOfLine) {
            advance();
            continue;
        }
        int kind = -1;
        if (m_token == TokenIdentifier) {
            if (tokenIs("clsn1default"))
                kind = Clsn1Default;
            else if (tokenIs("clsn2default"))
                kind = Clsn2Default;
            else if (tokenIs("clsn1"))
                kind = Clsn1;
            else if (tokenIs("clsn2"))
                kind = Clsn2;
        }
        if (kind < 0) {
            report(false, QStringLiteral("%1(%2): Unknown identifier '%3'"));
            m_token = m_tokenizer.skipLine();
            m_endReported = false;
            continue;
        }
        const QString header = m_tokenizer.text();
        advance();
        const int headerLine = m_tokenizer.tokenLine();
        const quint16 count = parseClsnHeader();
        if (parseClsnBoxes(count, lists[kind], headerLine, header))
            expectEndOfLine();
    }
}
