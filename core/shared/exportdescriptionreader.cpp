/*
 * Reads a sectioned text as a stream of items: next reports section starts and ends, keys inside a
 * section and options outside one. After a key or option the caller may ask for its value once; a
 * value left unread is skipped by the following next. m_token holds the first token of the line to
 * handle, while m_last holds the latest token read within the current line, which tells finishLine
 * how much of it remains.
 */
#include "core/shared/exportdescriptionreader.h"

#include "core/base/helpers.h"

#include <QCoreApplication>
#include <QDir>

ExportDescriptionReader::ExportDescriptionReader(const QString& text, const QString& folder,
                                                 const QStringList& sections)
    : m_text(text)
    , m_lexer(m_text)
    , m_folder(folder)
    , m_sections(sections)
{
    m_token = m_lexer.next();
}

void ExportDescriptionReader::finishLine()
{
    m_lineOpen = false;
    if (m_last == QMugenLexer::End) {
        m_token = QMugenLexer::End;
        return;
    }
    // If the line end has already been read, skipping again would swallow the following line.
    if (m_last != QMugenLexer::LineEnd)
        m_lexer.skipLine();
    m_token = m_lexer.next();
}

ExportDescriptionReader::Item ExportDescriptionReader::next()
{
    if (m_lineOpen)
        finishLine();
    for (;;) {
        switch (m_token) {
        case QMugenLexer::End:
            // A section still open at the end of the text is closed first. m_token stays at End,
            // so the next call returns End.
            if (m_inSection) {
                m_inSection = false;
                return SectionEnd;
            }
            return End;
        case QMugenLexer::LineEnd:
            m_token = m_lexer.next();
            continue;
        case QMugenLexer::LeftBracket: {
            if (m_inSection) {
                // The bracket line is handled again once the section is closed.
                m_inSection = false;
                return SectionEnd;
            }
            m_last = m_lexer.next();
            if (m_last == QMugenLexer::Identifier && m_sections.contains(m_lexer.text())) {
                m_name = m_lexer.text();
                m_inSection = true;
                m_lineOpen = true; // the rest of the header line is not examined
                return SectionStart;
            }
            // Another name opens no section: its lines read as lines outside one.
            finishLine();
            continue;
        }
        case QMugenLexer::Identifier:
            m_name = m_lexer.text();
            m_last = QMugenLexer::Identifier;
            m_lineOpen = true;
            return m_inSection ? Key : Option;
        default:
            // A line starting with any other token closes the open section, and later lines count
            // as options until a listed header comes. Outside a section the line is just skipped.
            m_last = m_token;
            finishLine();
            if (m_inSection) {
                m_inSection = false;
                return SectionEnd;
            }
            continue;
        }
    }
}

// Sets value only on success and ignores whatever follows the integer on its line. Either way the
// line is finished, so a second call for the same key returns false.
bool ExportDescriptionReader::intValue(int& value)
{
    if (!m_lineOpen)
        return false;
    m_last = m_lexer.next();
    if (m_last == QMugenLexer::Equal) {
        m_last = m_lexer.next();
        if (m_last == QMugenLexer::Integer) {
            value = m_lexer.toInt();
            finishLine();
            return true;
        }
    }
    finishLine();
    return false;
}

bool ExportDescriptionReader::pairValue(int& first, int& second)
{
    if (!m_lineOpen)
        return false;
    // The first number waits here until the second is found, so a line that breaks off after the
    // comma leaves both outputs untouched.
    int a = 0;
    bool ok = false;
    m_last = m_lexer.next();
    if (m_last == QMugenLexer::Equal) {
        m_last = m_lexer.next();
        if (m_last == QMugenLexer::Integer) {
            a = m_lexer.toInt();
            m_last = m_lexer.next();
            if (m_last == QMugenLexer::Comma) {
                m_last = m_lexer.next();
                if (m_last == QMugenLexer::Integer) {
                    first = a;
                    second = m_lexer.toInt();
                    ok = true;
                }
            }
        }
    }
    finishLine();
    return ok;
}

bool ExportDescriptionReader::fileValue(QString& path)
{
    // Cleared on each call, so that refusal speaks only of the latest one.
    m_refused.clear();
    if (!m_lineOpen)
        return false;
    m_last = m_lexer.next();
    if (m_last != QMugenLexer::Equal) {
        finishLine();
        return false;
    }
    QString raw;
    // restOfLine consumes the line end itself and reads the token after it.
    m_last = m_lexer.restOfLine(raw, QLatin1Char('\n'));
    finishLine();
    raw = raw.trimmed();
    if (raw.isEmpty())
        return false;
    // With one kind of separator the checks below cover both spellings: "..\a" becomes "../a" and
    // is refused.
    const QString name = QString(raw).replace(QLatin1Char('\\'), QLatin1Char('/'));
    const bool drive = name.size() >= 2 && name.at(1) == QLatin1Char(':');
    // Only a whole ".." component counts, so "a..b" passes, while "a/../b" is refused even though
    // it would stay inside the folder.
    if (name.startsWith(QLatin1Char('/')) || drive || name.split(QLatin1Char('/')).contains(QStringLiteral(".."))) {
        m_refused = raw;
        return false;
    }
    path = resolveFilePath(m_folder + QLatin1Char('/') + name);
    return true;
}

QString ExportDescriptionReader::refusal(const QString& descriptionFile) const
{
    if (m_refused.isEmpty())
        return {};
    // Both values go into one arg call, so a "%2" within the first file name is not replaced by
    // the second.
    return QCoreApplication::translate("ExportDescriptionReader",
                                       "%1: the file \"%2\" lies outside the folder of the export and is not read")
        .arg(QDir::toNativeSeparators(descriptionFile), m_refused);
}
