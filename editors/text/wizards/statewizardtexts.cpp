/*
 * Builds the text for two wizards: a commented log of variable usage and a PalFX controller. For
 * the log, varLogText calls gatherVarUsage for each kind asked for, which merges the documents'
 * outlines into one list per variable number; varBlock then writes a line per list and lets
 * joinVarUsage format its entries. palFXText is independent of that path and fills a template. The
 * documents are only read, and the caller gets plain strings.
 */
#include "editors/text/wizards/statewizardtexts.h"

#include "syntax/mugen/qmugensyntaxhierarchy.h"
#include "syntax/qsyntaxprocessor.h"
#include "texteditor/document/qsyntaxtexteditor.h"

#include <QRegularExpression>

QString joinVarUsage(quint8 format, bool oneLine, const QStringList& texts)
{
    static const QRegularExpression patterns[3] = {
        QRegularExpression(QStringLiteral("^\\s*(\\-?\\d+)\\s")),
        QRegularExpression(QStringLiteral("^\\s*\\-?\\d+\\s*\\-\\s*(.*)$")),
        QRegularExpression(QStringLiteral("^(.*)$")),
    };
    // For "200 - Punch" format 0 gives "200", format 1 gives "Punch" and a higher format the whole
    // text. An entry that does not fit its pattern is kept whole instead of being dropped.
    const QRegularExpression& pattern = patterns[format < 3 ? format : 2];
    // The semicolon must open each continuation line, or the text after the break would no longer
    // be a comment.
    const QString separator = oneLine ? QStringLiteral(", ") : QStringLiteral("\n;          ");
    QString result;
    for (const QString& text : texts) {
        if (!result.isEmpty())
            result += separator;
        const QRegularExpressionMatch match =
            pattern.match(text, 0, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
        result += match.hasMatch() ? match.captured(1) : text;
    }
    return result;
}

QList<QStringList> gatherVarUsage(const QList<QSyntaxTextEditor*>& documents, bool isFloat)
{
    const int count = isFloat ? QMugenSyntaxHierarchy::FloatCount : QMugenSyntaxHierarchy::IntegerCount;
    QList<QStringList> usage(count);
    for (QSyntaxTextEditor* document : documents) {
        auto* outline = document && document->processor
                            ? qobject_cast<QMugenSyntaxHierarchy*>(document->processor->hierarchy())
                            : nullptr;
        // Integers sit at child 0 and floats at child 1, so both groups must exist before either
        // is picked.
        if (!outline || !outline->varsRoot || outline->varsRoot->children.size() < 2)
            continue;
        const MugenVarItem* group = outline->varsRoot->children.at(isFloat ? 1 : 0);
        // The result keeps its fixed length: variables beyond count are ignored, and those the
        // outline lacks keep an empty list.
        for (int i = 0; i < count && i < group->children.size(); ++i) {
            for (const MugenVarItem* entry : group->children.at(i)->children) {
                // Entries are appended without a check for duplicates, so a name found in two
                // documents is listed twice.
                if (entry->section)
                    usage[i].append(entry->section->name);
            }
        }
    }
    return usage;
}

namespace {
QString varBlock(const VarLogOptions& options, const QList<QStringList>& usage, const char* kind,
                 const QString& header)
{
    QString block = header;
    for (int i = 0; i < usage.size(); ++i) {
        // With onlyUsed off, an unused variable still gets its line, with nothing after ":=".
        if (options.onlyUsed && usage.at(i).isEmpty())
            continue;
        // One blank before the one-digit numbers keeps every ":=" in one column.
        block += QStringLiteral(";%1%2(%3):= %4\n")
                     .arg(i <= 9 ? QStringLiteral(" ") : QString(), QLatin1String(kind), QString::number(i),
                          joinVarUsage(options.format, options.singleLine, usage.at(i)));
    }
    return block + QLatin1Char('\n');
}
}  // namespace

QString varLogText(const VarLogOptions& options, const QList<QSyntaxTextEditor*>& documents)
{
    QString text;
    if (options.integers)
        text += varBlock(options, gatherVarUsage(documents, false), "var",
                         QStringLiteral(";---------------------- Integer variable list ----------------------\n\n"));
    if (options.floats)
        text += varBlock(options, gatherVarUsage(documents, true), "fvar",
                         QStringLiteral(";---------------------- Float variable list ----------------------\n\n"));
    return text;
}

QString palFXText(const PalFXValues& values)
{
    // Each arg call fills the lowest marker still left, so the calls must keep the order of the
    // numbers: period is %10, invert %11 and color %12, after the nine channel values.
    return QStringLiteral("[State 0, PalFXWiz]\ntype = PalFX\ntrigger1 = \ntime = \nadd = %1,%2,%3\nmul = %4,%5,%6\n"
                          "sinadd = %7,%8,%9,%10\ninvertall = %11\ncolor = %12\n")
        .arg(values.add[0])
        .arg(values.add[1])
        .arg(values.add[2])
        .arg(values.mul[0])
        .arg(values.mul[1])
        .arg(values.mul[2])
        .arg(values.sinAdd[0])
        .arg(values.sinAdd[1])
        .arg(values.sinAdd[2])
        .arg(values.period)
        .arg(values.invert ? 1 : 0)
        .arg(values.color);
}
