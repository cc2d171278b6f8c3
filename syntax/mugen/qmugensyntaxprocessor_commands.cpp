// QMugenSyntaxProcessor's command file checks: the lines of [Command],
// [Remap] and [Defaults], a command's key string, and what the file as a
// whole needs (commands, a [Statedef] for its state entries). The rules are
// M.U.G.E.N. 1.0's, read from the vocabulary's command keys and prefixes.

#include "syntax/mugen/qmugensyntaxprocessor.h"

#include "syntax/mugen/mugencheckhelpers.h"
#include "syntax/mugen/mugenlinefacts.h"

using K = MugenTokenKind;
using namespace MugenCheck;

namespace {

// Hashes a word with the same keyHash that the line facts' keys are compared against, so a header
// can be recognised without reading its text again. The callers pass the word in lower case.
quint32 headerHash(const char* word)
{
    return MugenLineFacts::keyHash(QString::fromLatin1(word));
}

} // namespace

// Expects the current token to be the line's first one, and takes the section from previous. Each
// path consumes the line, stops it or leaves the rest for checkSurplus, which highlightBlock calls
// afterwards and which marks any token still standing as an error.
void QMugenSyntaxProcessor::checkCommandFileLine(int previous)
{
    // A state other than Command or Remap falls through to the [Defaults] keys, so a new kind of
    // section routed here needs a branch of its own.
    const QMugenSyntaxProperties::ParamMap& params = previous == Command  ? properties->commandParams
                                                     : previous == Remap ? properties->remapParams
                                                                         : properties->defaultsParams;
    const bool hasEqual = lineHasEqual();
    QString key;
    MugenParamInfo record;
    // The lookup is in lower case, so keys match in any case. The key and record are used below
    // only when the lookup succeeds.
    const bool known = token.kind == K::Word && properties->findParam(params, tokenString().toLower(), &key, &record);
    if (!known) {
        if (!hasEqual)
            markRestOfLine(false, tr("A line without '=': M.U.G.E.N. ignores it"));
        else if (token.kind == K::Word)
            markIgnoredKey(tokenString().toLower(), token.start, token.length);
        // The value of an unknown key is not checked. Without this, checkSurplus would mark it as
        // a syntax error on top of the warning.
        consumeLine();
        return;
    }
    // Kept because consume() replaces the token: when the value is missing altogether, the key is
    // the only text left to carry the mark.
    const MugenToken name = token;
    apply(token, textFormat(QTextFormats::Keyword));
    consume();
    // Tells checkSurplus to report a leftover comma as too many values instead of a general syntax
    // error.
    m_valueRead = true;
    if (!hasEqual) {
        // The engine takes the key with no value.
        if (record.type == MugenQuoted)
            fault(tr("A command's name goes in double quotes after '=': M.U.G.E.N. refuses the command file"),
                  name.start, name.length);
        else
            markRestOfLine(false, tr("No '=' after '%1': M.U.G.E.N. reads no value from the line").arg(key));
        return;
    }
    // Since the line has an "=", this brings the token onto it, with a warning for what is
    // skipped: in "key x = 15" the "x" is marked and 15 is still read as the value.
    skipToEqual();
    expect(K::Equal, nullptr);
    switch (record.type) {
    case MugenQuoted:
        // Text without its closing quote is not a String token either, so it is faulted here too.
        // At the line's end there is no token to underline, and the mark goes on the key instead.
        if (token.kind != K::String) {
            if (token.kind == K::End)
                fault(tr("A command's name goes in double quotes: M.U.G.E.N. refuses the command file"), name.start,
                      name.length);
            else
                faultHere(tr("A command's name goes in double quotes: M.U.G.E.N. refuses the command file"));
            return;
        }
        apply(token, textFormat(QTextFormats::String));
        consume();
        if (token.kind != K::End)
            markRestOfLine(true, tr("Text after the quoted name: M.U.G.E.N. refuses the command file"));
        break;
    case MugenCommandKeys:
        checkCommandKeys();
        break;
    case MugenTime:
        // The number must stand alone: "15" is coloured, while "15 20" is marked from the 15 to
        // the line's end. An empty value also takes the warning, with a span of length 0.
        if (token.kind == K::Integer && restIsEmpty())
            expect(K::Integer, &textFormat(QTextFormats::Number));
        else
            markRestOfLine(false, tr("Not a number: M.U.G.E.N. reads only the digits it begins with"));
        break;
    case MugenButton: {
        // Left empty, the button cannot be pressed.
        if (token.kind == K::End)
            break;
        // Taken before the token is consumed and left in its own case, because the comparison with
        // the button names below is case-sensitive.
        const QString value = tokenString();
        bool button = token.kind == K::Word && restIsEmpty();
        QStringList buttons;
        // Buttons are the command keys that are not directions. The list serves both the test and
        // the warning's text, so the two cannot disagree.
        for (const QMugenSyntaxProperties::CommandKey& entry : properties->commandKeys) {
            if (!entry.direction)
                buttons.append(entry.name);
        }
        button = button && buttons.contains(value);
        if (button)
            expect(K::Word, &textFormat(QTextFormats::Value));
        else
            markRestOfLine(false, tr("No button of %1: M.U.G.E.N. loads it all the same").arg(buttons.join(QStringLiteral(", "))));
        break;
    }
    default:
        consumeLine();
        break;
    }
}

// Works on the characters of the value, not on tokens, in three nested steps: elements split at
// ",", keys within an element split at "+", and prefixes before a key. Positions are counted
// within the value, and start is added to get the block's columns. The first fault ends the check;
// warnings let it go on.
void QMugenSyntaxProcessor::checkCommandKeys()
{
    // The value runs to the comment or the line's end.
    const int start = token.start;
    int end = start;
    while (m_begin + end < m_end && !(m_begin + end)->isNull() && m_begin[end] != QLatin1Char(';')
           && !isLineEnd(m_begin[end]))
        ++end;
    // Trailing blanks go, so that a final comma is really the last character: "a, b  ; note" gives
    // "a, b", 4 characters long.
    while (end > start && isBlank(m_begin[end - 1]))
        --end;
    // The tokens are used up here so that checkSurplus finds nothing to mark; the loops below read
    // the text through value instead.
    consumeLine();
    const QStringView value(m_begin + start, end - start);
    if (value.isEmpty()) {
        QTextCharFormat warning;
        markWarning(warning, tr("Empty command: M.U.G.E.N. reads a command no key makes"), start, 0);
        return;
    }
    // The first key M.U.G.E.N. reads from more than it, or -1.
    int readAsStart = -1;
    int readAsLength = 0;
    QString readAs;
    QString readFrom;
    // Turns a place in the value into a column of the block, and widens an empty span to one
    // character so that the mark can be seen.
    auto keyFault = [&](const QString& text, int at, int length) { fault(text, start + at, qMax(1, length)); };
    auto knownKeys = [&]() {
        QStringList names;
        for (const QMugenSyntaxProperties::CommandKey& entry : properties->commandKeys)
            names.append(entry.name);
        return names.join(QLatin1Char(' '));
    };
    // A sign's index in this list is its rank, which the prefix check below compares to enforce
    // the order.
    const QStringList order = [&]() {
        QStringList signs;
        for (const QMugenSyntaxProperties::CommandPrefix& prefix : properties->commandPrefixes)
            signs.append(prefix.sign);
        return signs;
    }();

    int element = 0;
    // The "<=" gives a final comma its empty element: in "a," the second element starts at 2,
    // which is also the size, and gets the warning. After "a" alone, element becomes 2 with a size
    // of 1 and the loop ends.
    while (element <= value.size()) {
        int elementEnd = int(value.indexOf(QLatin1Char(','), element));
        if (elementEnd < 0)
            elementEnd = int(value.size());
        const bool last = elementEnd == value.size();
        const QStringView text = value.mid(element, elementEnd - element);
        if (text.trimmed().isEmpty()) {
            if (last && element > 0) {
                // A comma at the end: the engine passes over it.
                QTextCharFormat warning;
                markWarning(warning, tr("Nothing after the last ',': M.U.G.E.N. passes over it"), start + element - 1, 1);
                setFormat(start + element - 1, 1, warning);
                break;
            }
            // The span takes in the commas on both sides: in "a,,b" the empty element is at 2, so
            // the mark starts at 1 and covers 2 characters. A comma at the very start has none
            // before it, hence the qMax.
            keyFault(tr("No key between two commas: M.U.G.E.N. refuses the command"), qMax(0, element - 1),
                     elementEnd - element + 2);
            return;
        }
        // The keys pressed together, joined by "+".
        int part = element;
        bool first = true;
        // As with the commas, "<=" lets a final "+" yield an empty part: in "a+" the second part
        // starts at 2, is found empty, and the fault goes on the "+" at 1.
        while (part <= elementEnd) {
            int partEnd = int(value.indexOf(QLatin1Char('+'), part));
            if (partEnd < 0 || partEnd > elementEnd)
                partEnd = elementEnd;
            int at = part;
            while (at < partEnd && isBlank(value.at(at)))
                ++at;
            int stop = partEnd;
            while (stop > at && isBlank(value.at(stop - 1)))
                --stop;
            if (at == stop) {
                // first stays true after the skip, so the key after the "+" may still have
                // prefixes. A lone "+" gets this warning and then the fault below, as its second
                // part reaches the element's end.
                if (first && partEnd < elementEnd) {
                    // "+a": the engine passes over a "+" before the first key.
                    QTextCharFormat warning;
                    markWarning(warning, tr("M.U.G.E.N. passes over the '+' before the first key"), start + partEnd, 1);
                    setFormat(start + partEnd, 1, warning);
                    part = partEnd + 1;
                    continue;
                }
                keyFault(tr("No key after '+': M.U.G.E.N. refuses the command"), qMax(element, part - 1), 1);
                return;
            }
            // The prefixes, each once, in their order; only before the
            // first key of the element.
            int last = -1;
            // Stays at the first prefix while at moves on, so that marks cover the whole key and
            // at == prefixes later means that no prefix was written.
            int prefixes = at;
            while (at < stop) {
                const int index = int(order.indexOf(QString(value.at(at))));
                if (index < 0)
                    break;
                if (!first) {
                    keyFault(tr("A prefix goes before the first of the keys joined by '+': M.U.G.E.N. refuses '%1'")
                                 .arg(value.mid(at, stop - at).toString()),
                             at, stop - at);
                    return;
                }
                // Ranks must strictly rise: 0 then 2 passes, 1 then 1 is a sign given twice, and 2
                // then 0 is out of order. A sign repeated after a higher one, as in 0, 1, 0, is
                // reported as an order fault.
                if (index <= last) {
                    keyFault(index == last
                                 ? tr("'%1' given twice: M.U.G.E.N. refuses '%2'").arg(value.at(at)).arg(value.mid(prefixes, stop - prefixes).toString())
                                 : tr("Prefixes go in the order %1: M.U.G.E.N. refuses '%2'")
                                       .arg(order.join(QLatin1Char(' ')), value.mid(prefixes, stop - prefixes).toString()),
                             prefixes, stop - prefixes);
                    return;
                }
                last = index;
                ++at;
                // Digits are passed over only right after a sign that takes ticks: if "~" does,
                // "~30a" leaves at on the "a", at 3. Further prefixes may follow the digits.
                if (properties->commandPrefixes.at(index).ticks) {
                    while (at < stop && value.at(at).isDigit())
                        ++at;
                }
            }
            // Must come before the tests below, which read value.at(at): with only prefixes
            // written, at may already be at the end of the value.
            if (at == stop) {
                keyFault(tr("No key after '%1': M.U.G.E.N. refuses the command").arg(value.mid(prefixes, stop - prefixes).toString()),
                         prefixes, stop - prefixes);
                return;
            }
            if (at > prefixes && isBlank(value.at(at))) {
                keyFault(tr("A blank between a prefix and its key: M.U.G.E.N. refuses '%1'")
                             .arg(value.mid(prefixes, stop - prefixes).toString()),
                         prefixes, stop - prefixes);
                return;
            }
            // The key: the longest of the vocabulary's the text begins with.
            QString key;
            // Taking the longest match makes the result independent of the list's order: with both
            // "D" and "DF" in the vocabulary, "DF" is read as "DF". Case counts.
            for (const QMugenSyntaxProperties::CommandKey& entry : properties->commandKeys) {
                if (entry.name.size() > key.size() && value.mid(at, stop - at).startsWith(entry.name))
                    key = entry.name;
            }
            const QString written = value.mid(at, stop - at).toString();
            if (key.isEmpty()) {
                keyFault(value.at(at).isDigit() && at == prefixes
                             ? tr("Ticks go after '~': M.U.G.E.N. refuses '%1'").arg(written)
                             : tr("Unknown key '%1': M.U.G.E.N. refuses the command (it knows %2, case by case)")
                                   .arg(written, knownKeys()),
                         at, stop - at);
                return;
            }
            // Only the first such key is noted, and its warning waits until the whole value has
            // been read, since a later fault makes it pointless.
            if (written.size() > key.size() && readAsStart < 0) {
                readAsStart = at;
                readAsLength = stop - at;
                readAs = key;
                readFrom = written;
            }
            first = false;
            part = partEnd + 1;
        }
        element = elementEnd + 1;
    }
    // The faults above return before this point, so a refused command gets no such warning. A
    // trailing comma only breaks out of the loop and still comes here.
    if (readAsStart >= 0 && !m_stopped) {
        QTextCharFormat warning;
        markWarning(warning, tr("M.U.G.E.N. reads '%1' as '%2' and passes over the rest").arg(readFrom, readAs),
                    start + readAsStart, readAsLength);
        setFormat(start + readAsStart, readAsLength, warning);
    }
}

// Puts at most one error on the header's span, taking the command's own missing lines before what
// the file as a whole lacks.
void QMugenSyntaxProcessor::checkCommandHeader(int previous, int start, int length)
{
    const SectionFacts& facts = sectionFacts();
    // Starting from the header's own colour, the error adds its underline and keeps the colour.
    // With error checking off, markErrorAt leaves the format as it is.
    QTextCharFormat format = textFormat(QTextFormats::Block);
    auto error = [&](const QString& text) {
        markErrorAt(format, text, start, length);
        setFormat(start, length, format);
    };
    if (!facts.hasKey(QStringLiteral("name"))) {
        error(tr("Command without a name: M.U.G.E.N. refuses the command file"));
        return;
    }
    if (!facts.hasKey(QStringLiteral("command"))) {
        error(tr("Command without a command line: M.U.G.E.N. refuses the command file"));
        return;
    }
    // The first of a run of commands tells a file whose state entries are
    // missing altogether; state entries without their [Statedef] header
    // are marked on their own first header.
    if (previous == Command)
        return;
    // Looks through the rest of the document, stopping at the first state header. factsOf also
    // reads lines that have not been checked yet, so the answer holds during a first pass from the
    // top.
    for (QTextBlock block = currentBlock().next(); block.isValid(); block = block.next()) {
        const TextLineFacts read = factsOf(block);
        if (read.kind != TextLineFacts::Header)
            continue;
        if (read.key == headerHash("statedef") || read.key == headerHash("state"))
            return;
    }
    error(tr("No [Statedef -1] after the commands: M.U.G.E.N. refuses the command file"));
}

// Walks upwards in both cases: from the line above, or with below set from the document's last
// line, which covers both sides of the current one.
bool QMugenSyntaxProcessor::headerAbove(const char* word, bool below)
{
    const quint32 hash = headerHash(word);
    const int length = int(qstrlen(word));
    const QTextBlock current = currentBlock();
    QTextBlock block = below ? current.document()->lastBlock() : current.previous();
    for (; block.isValid(); block = block.previous()) {
        // Reached only when below is set: the current header must not count as the other one being
        // looked for.
        if (block == current)
            continue;
        const TextLineFacts read = factsOf(block);
        if (read.kind != TextLineFacts::Header)
            continue;
        if (read.key == hash)
            return true;
        // [Commands] and the like are commands to the engine.
        if (length == 7 && qstrcmp(word, "command") == 0) {
            // The hash stands for one exact word, so longer spellings need the text itself: mid(1)
            // drops the "[", and "[Commands]" is compared as "Commands]". Other words are matched
            // by hash alone.
            const QString text = block.text().trimmed();
            if (text.mid(1).startsWith(QLatin1String("command"), Qt::CaseInsensitive))
                return true;
        }
    }
    return false;
}
