// A keystroke in the code editor: the key goes through the editor's key
// handling (completion lookup included), the checker re-colours the changed
// block, the layout relays it out, the bracket match and the block ranges
// around the cursor are recomputed and the view repaints. Each iteration
// types a space and takes it back, so the document stays the same. Run on the
// sample character's states, on a generated 20,000-line state file and on a
// 13,000-line one of a single state, whose range holds every line.
// Opening a file: the text read into a document and every block checked
// once, for states around a run of 20,000 comment or blank lines; beside it
// Qt alone putting the same text into a plain-text document, the floor an
// open cannot go below (wall times on a shared machine swing; the ratio holds).

#include "bench/benchdata.h"
#include "syntax/blockdata/qtexteditorblockdata.h"
#include "syntax/mugen/qmugensyntaxproperties.h"
#include "syntax/qsyntaxprocessor.h"
#include "syntax/qtextformats.h"
#include "texteditor/document/qsyntaxtexteditor.h"
#include "texteditor/editor/qtexteditor.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPlainTextDocumentLayout>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

namespace {

QString readText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(file.readAll());
}

QString generatedStates(int lines)
{
    QStringList out;
    for (int state = 0; out.size() < lines; ++state) {
        out << QStringLiteral("[Statedef %1]").arg(state) << QStringLiteral("type = S")
            << QStringLiteral("movetype = I") << QStringLiteral("physics = S") << QString();
        for (int c = 1; c <= 4 && out.size() < lines; ++c) {
            out << QStringLiteral("[State %1, %2]").arg(state).arg(c) << QStringLiteral("type = VelSet")
                << QStringLiteral("trigger1 = Time = %1 && (AnimElem = 2 || Vel X > 0)").arg(c)
                << QStringLiteral("x = %1").arg(c) << QString();
        }
    }
    return out.mid(0, lines).join(QLatin1Char('\n'));
}

// One state of many controllers: every line lies in the one range it opens.
QString generatedOneState(int lines)
{
    QStringList out{QStringLiteral("[Statedef 200]"), QStringLiteral("type = S"), QString()};
    for (int c = 1; out.size() < lines; ++c) {
        out << QStringLiteral("[State 200, %1]").arg(c) << QStringLiteral("type = VelSet")
            << QStringLiteral("trigger1 = Time = %1 && (AnimElem = 2 || Vel X > 0)").arg(c)
            << QStringLiteral("x = %1").arg(c) << QString();
    }
    return out.mid(0, lines).join(QLatin1Char('\n'));
}

void sendKey(QWidget* widget, int key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

void runKeystrokes(benchmark::State& state, const QString& text)
{
    QSyntaxTextEditor document(QSyntaxProcessor::DefaultVersion, false);
    document.setText(text);
    document.processor->rehighlight();

    QTextEditor editor;
    editor.setFont(textFormats->font);
    editor.setLineWrapMode(QPlainTextEdit::NoWrap);
    editor.highlightBlocks = true;
    editor.resize(900, 720);
    editor.setDocument(document.document);
    const QString completion = benchDataFile("completer.xml");
    requireBenchData(editor.loadCompletion(completion), completion);
    editor.show();
    QApplication::processEvents();

    // The cursor at the end of a trigger line about the middle of the text.
    QTextDocument* doc = document.document;
    QTextBlock block = doc->findBlockByNumber(doc->blockCount() / 2);
    while (block.isValid() && !block.text().startsWith(QLatin1String("trigger1")))
        block = block.next();
    if (!block.isValid()) {
        state.SkipWithError("no trigger line in the text");
        return;
    }
    editor.gotoLine(block.blockNumber(), 2);
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::EndOfBlock);
    editor.setTextCursor(cursor);
    QApplication::processEvents();

    for (auto _ : state) {
        for (int key : {int(Qt::Key_Space), int(Qt::Key_Backspace)}) {
            sendKey(&editor, key, key == Qt::Key_Space ? QStringLiteral(" ") : QString());
            editor.parenthesesMatchingTimeOut();
            editor.blockHighlightTimeOut();
            editor.viewport()->repaint();
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 2);
    state.counters["lines"] = double(doc->blockCount());
}

void BM_KeystrokeKfmCns(benchmark::State& state)
{
    const QString text = readText(QStringLiteral(PARVANE_TESTDATA_DIR "/mugen/chars/kfm/kfm.cns"));
    if (text.isEmpty()) {
        state.SkipWithError("real engine file absent: mugen/chars/kfm/kfm.cns");
        return;
    }
    runKeystrokes(state, text);
}

void BM_KeystrokeGenerated20000Lines(benchmark::State& state)
{
    runKeystrokes(state, generatedStates(20000));
}

// Every line of such a run looks past the rest of it for the next section.
// A state, 20,000 lines of the run, another state.
QString runText(const QString& run)
{
    QString text = QStringLiteral("[Statedef 0]\r\ntype = S\r\n");
    for (int i = 0; i < 20000; ++i)
        text += run.contains(QLatin1String("%1")) ? run.arg(i) : run;
    return text + QStringLiteral("[State 0, 1]\r\ntype = Null\r\ntrigger1 = 1\r\n");
}

void openFile(benchmark::State& state, const QString& run)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("run.cns"));
    const QString text = runText(run);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toLatin1()) != text.size()) {
        state.SkipWithError("the text file cannot be written");
        return;
    }
    file.close();
    int blocks = 0;
    for (auto _ : state) {
        QSyntaxTextEditor document(QSyntaxProcessor::DefaultVersion, true);
        document.load(path, 0, false);
        // Setting the text checks every block, as the processor is attached
        // to the empty document; a pass Qt leaves to the event loop (for a
        // processor attached to a document with text) runs here.
        QCoreApplication::processEvents();
        if (!QTextEditorBlockData::of(document.document->lastBlock())) {
            state.SkipWithError("opening left the text unchecked");
            return;
        }
        blocks = document.document->blockCount();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
    state.counters["lines"] = double(blocks);
}

void BM_OpenCommentRun20000(benchmark::State& state)
{
    openFile(state, QStringLiteral("; note %1\r\n"));
}

void BM_QtOnlyCommentRun20000(benchmark::State& state)
{
    const QString text = runText(QStringLiteral("; note %1\r\n"));
    for (auto _ : state) {
        QTextDocument document;
        document.setDocumentLayout(new QPlainTextDocumentLayout(&document));
        document.setPlainText(text);
        benchmark::DoNotOptimize(document.blockCount());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
}

void BM_OpenBlankRun20000(benchmark::State& state)
{
    openFile(state, QStringLiteral("\r\n"));
}

void BM_KeystrokeOneState13000Lines(benchmark::State& state)
{
    runKeystrokes(state, generatedOneState(13000));
}

} // namespace

BENCHMARK(BM_OpenCommentRun20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtOnlyCommentRun20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenBlankRun20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeystrokeKfmCns)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeystrokeGenerated20000Lines)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeystrokeOneState13000Lines)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    int qtArgc = 3;
    char name[] = "bench_editor";
    char platform[] = "-platform";
    char offscreen[] = "offscreen";
    char* qtArgv[] = {name, platform, offscreen, nullptr};
    QApplication app(qtArgc, qtArgv);
    QTextFormats formats;
    textFormats = &formats;
    // Keystrokes without the vocabulary measure a different editor: refuse.
    QMugenSyntaxProperties vocabulary;
    const QString mugen = benchDataFile("syntax_mugen.xml");
    requireBenchData(vocabulary.load(mugen), mugen);
    QSyntaxTextEditor::loadSyntaxProperties(benchDataFolder());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    QSyntaxTextEditor::freeSyntaxProperties();
    textFormats = nullptr;
    return 0;
}
