/*
 * Lists the style-sheet folders and sets one of them on the whole application. apply checks the
 * name against the list, reads the folder's sheet, passes the text through prepare and gives the
 * result to QApplication. The remembered current name decides whether a later apply does any work.
 */
#include "interface/appearance/qstylesheets.h"

#include "core/base/helpers.h"
#include "core/base/qprompt.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

namespace {
QStyleSheets* g_styles = nullptr;

// A quoted style-sheet string.
QString quoted(const QString& text)
{
    // Quotes let a path contain spaces or parentheses; a quote or backslash inside is escaped, so
    // a"b becomes "a\"b".
    QString result = QStringLiteral("\"");
    for (QChar c : text) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            result += QLatin1Char('\\');
        result += c;
    }
    return result + QLatin1Char('"');
}
}  // namespace

QStyleSheets::QStyleSheets(const QString& folder)
    : m_folder(folder)
{
    reload();
}

QStyleSheets::~QStyleSheets()
{
    if (g_styles == this)
        g_styles = nullptr;
}

QStyleSheets* QStyleSheets::instance()
{
    return g_styles;
}

void QStyleSheets::setInstance(QStyleSheets* manager)
{
    g_styles = manager;
}

void QStyleSheets::reload()
{
    m_names = QDir(m_folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

QString QStyleSheets::prepare(const QString& text, const QString& folder)
{
    // Turns "[12]" into "12"; brackets around anything but digits stay.
    static const QRegularExpression marker(QStringLiteral("\\[(\\d+)\\]"));
    QString sheet = text;
    sheet.replace(marker, QStringLiteral("\\1"));

    // Qt resolves relative references against the working directory,
    // so each one is written out under the sheet's own folder.
    const QString prefix = QDir(folder).absolutePath() + QLatin1Char('/');
    const QLatin1String open("url(");
    QString result;
    qsizetype from = 0;
    // Copies the text piece by piece, with from at the first character not yet copied. Under
    // /app/styles/Dark, url( 'a.png' ) becomes url("/app/styles/Dark/a.png"). A "url(" with no
    // closing parenthesis ends the loop, and the rest is appended unchanged.
    while (true) {
        const qsizetype at = sheet.indexOf(open, from);
        if (at < 0)
            break;
        const qsizetype start = at + open.size();
        const qsizetype close = sheet.indexOf(QLatin1Char(')'), start);
        if (close < 0)
            break;
        QString reference = sheet.mid(start, close - start).trimmed();
        // The length test stops a lone quote from counting as both the opening and the closing
        // one.
        if (reference.size() >= 2 && (reference.front() == QLatin1Char('"') || reference.front() == QLatin1Char('\''))
            && reference.back() == reference.front())
            reference = reference.mid(1, reference.size() - 2);
        result += sheet.mid(from, at - from);
        result += open + quoted(prefix + reference) + QLatin1Char(')');
        from = close + 1;
    }
    result += sheet.mid(from);
    return result;
}

void QStyleSheets::apply(const QString& name)
{
    if (name == m_current)
        return;
    m_current.clear();
    if (!m_names.contains(name))
        return;
    // Set before the file is read, so a sheet that cannot be opened or is refused still becomes
    // the current name, while the application keeps its earlier sheet.
    m_current = name;

    const QString folder = m_folder + QLatin1Char('/') + m_current;
    QFile file(folder + QStringLiteral("/Stylesheet.css"));
    if (!openRegularFile(file))
        return;
    if (const QString refusal = fileCeilingProblem(file, FileKind::Text); !refusal.isEmpty()) {
        QPrompt::warning(QApplication::activeWindow(), QObject::tr("Style sheet"), refusal);
        return;
    }
    QTextStream stream(&file);
    const QString sheet = prepare(stream.readAll(), folder);
    // The cast gives null when there is no QApplication, and then no sheet is set.
    if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance()))
        application->setStyleSheet(sheet);
}
