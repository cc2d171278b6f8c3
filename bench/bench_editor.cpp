// A keystroke in the code editor: the key goes through the editor's key
// handling (completion lookup included), the checker re-colours the changed
// block, the layout relays it out, the bracket match and the block ranges
// around the cursor are recomputed and the view repaints. Each iteration
// types a space and takes it back, so the document stays the same. Run on the
// sample character's states, on a generated 20,000-line state file, on a
// 13,000-line one of a single state, whose range holds every line, and in
// the middle of comment runs of 10 to 10,000 lines.
// Opening a file: the text read into a document, every block checked once
// and the outline built, for a generated 13,000-line state file (and at
// 10,000, 50,000 and 200,000 lines, whose costs per line are compared) and
// for states around a run of 20,000 comment or blank lines, and for comment
// runs of 500 to 10,000 lines inside a controller; beside it Qt alone putting
// the same text into a plain-text document, the floor an open cannot go
// below, and Qt alone colouring each line once. The program's own part of an
// open (the open less Qt's fill) is timed at 10,000 and 200,000 lines. Closing: the documents of a project with large texts destroyed,
// beside the classic Qt code editor's documents, each with its highlighter
// (the reference), and beside Qt alone destroying the same documents with the
// colours the checker leaves in every line but without processor, block data
// or outline (for the record). The ratios are printed at the end.

#include "bench/benchdata.h"
#include "bench/benchopen.h"
#include "bench/benchratio.h"
#include "bench/benchtexts.h"
#include "bench/classiccodeeditor.h"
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
#include <QSyntaxHighlighter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <chrono>
#include <memory>
#include <vector>

namespace {

QString readText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(file.readAll());
}

// Qt's own part of checking every line: a highlighter that gives each line
// one colour, as the checker colours a comment line, over the same text.
class OneColourPerLine : public QSyntaxHighlighter
{
public:
    using QSyntaxHighlighter::QSyntaxHighlighter;

protected:
    void highlightBlock(const QString& text) override { setFormat(0, int(text.size()), QColor(Qt::darkGreen)); }
};

void sendKey(QWidget* widget, int key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

// Types in the line the predicate picks first from the middle of the text on.
template <typename Pick>
void runKeystrokes(benchmark::State& state, const QString& text, Pick picks)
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

    // The cursor at the end of the picked line about the middle of the text,
    // or before it when none follows.
    QTextDocument* doc = document.document;
    QTextBlock block = doc->findBlockByNumber(doc->blockCount() / 2);
    while (block.isValid() && !picks(block.text()))
        block = block.next();
    for (block = block.isValid() ? block : doc->firstBlock(); block.isValid() && !picks(block.text());)
        block = block.next();
    if (!block.isValid()) {
        state.SkipWithError("no such line in the text");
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

bool isTriggerLine(const QString& line)
{
    return line.startsWith(QLatin1String("trigger1"));
}

void runKeystrokes(benchmark::State& state, const QString& text)
{
    runKeystrokes(state, text, isTriggerLine);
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

// Every line of such a run closes its section as the line after the run
// does. A state, that many lines of the run (20,000 unless told), another state.
QString runText(const QString& run, int lines = 20000)
{
    QString text = QStringLiteral("[Statedef 0]\r\ntype = S\r\n");
    for (int i = 0; i < lines; ++i)
        text += run.contains(QLatin1String("%1")) ? run.arg(i) : run;
    return text + QStringLiteral("[State 0, 1]\r\ntype = Null\r\ntrigger1 = 1\r\n");
}

// A comment run of that many lines inside a controller, whose lines the
// engine reads together, between two more.
QString controllerRunText(int lines)
{
    QString text = QStringLiteral("[Statedef 0]\ntype = S\n\n[State 0, 1]\ntype = Null\ntrigger1 = 1\n");
    for (int i = 0; i < lines; ++i)
        text += QStringLiteral("; note %1\n").arg(i);
    return text + QStringLiteral("[State 0, 2]\ntype = Null\ntrigger1 = 1\n");
}

std::unique_ptr<QTextDocument> plainDocument(const QString& text);

void openFile(benchmark::State& state, const QString& text)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("opened.cns"));
    if (!writeBenchFile(path, text)) {
        state.SkipWithError("the text file cannot be written");
        return;
    }
    int blocks = 0;
    for (auto _ : state) {
        const std::unique_ptr<QSyntaxTextEditor> document = openHeadless(path);
        if (!document) {
            state.SkipWithError("opening left the text unchecked");
            return;
        }
        blocks = document->document->blockCount();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
    state.counters["lines"] = double(blocks);
}

void fillQtOnly(benchmark::State& state, const QString& text)
{
    for (auto _ : state) {
        QTextDocument document;
        document.setDocumentLayout(new QPlainTextDocumentLayout(&document));
        document.setPlainText(text);
        benchmark::DoNotOptimize(document.blockCount());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
}

void BM_OpenCommentRun20000(benchmark::State& state)
{
    openFile(state, runText(QStringLiteral("; note %1\r\n")));
}

void BM_QtOnlyCommentRun20000(benchmark::State& state)
{
    fillQtOnly(state, runText(QStringLiteral("; note %1\r\n")));
}

// The open of a comment run at several lengths: its cost a line should not
// grow with the run.
void BM_OpenCommentRun(benchmark::State& state)
{
    openFile(state, controllerRunText(int(state.range(0))));
}

void BM_QtOnlyCommentRun(benchmark::State& state)
{
    fillQtOnly(state, controllerRunText(int(state.range(0))));
}

// Qt alone filling a plain document with the text and colouring it with the
// highlighter.
template <typename Highlighter>
void fillAndColour(benchmark::State& state, const QString& text)
{
    for (auto _ : state) {
        std::unique_ptr<QTextDocument> document = plainDocument(text);
        (new Highlighter(document.get()))->rehighlight();
        benchmark::DoNotOptimize(document->blockCount());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
}

void BM_QtColourCommentRun(benchmark::State& state)
{
    fillAndColour<OneColourPerLine>(state, controllerRunText(int(state.range(0))));
}

// The classic Qt code editor's document, its highlighter colouring every
// line, holding the same text: how the cost of a line grows by Qt alone.
void BM_ClassicCommentRun(benchmark::State& state)
{
    fillAndColour<ClassicHighlighter>(state, controllerRunText(int(state.range(0))));
}

// A character typed in the middle of such a run, against the same in a
// run of ten lines; states follow, so the view is as full in each.
void BM_KeystrokeCommentRun(benchmark::State& state)
{
    const int lines = int(state.range(0));
    const QString middle = QStringLiteral("; note %1").arg(lines / 2);
    runKeystrokes(state, controllerRunText(lines) + generatedStates(100),
                  [&middle](const QString& line) { return line == middle; });
}

void BM_OpenBlankRun20000(benchmark::State& state)
{
    openFile(state, runText(QStringLiteral("\r\n")));
}

void BM_OpenGeneratedStates13000(benchmark::State& state)
{
    openFile(state, generatedStates(13000));
}

// The same open at other lengths: the cost of a line should not grow with
// the text. Qt alone filling the document at the same lengths shows how
// much of the growth is Qt's.
void BM_OpenGeneratedStates(benchmark::State& state)
{
    openFile(state, generatedStates(int(state.range(0))));
}

void BM_QtOnlyGeneratedStates(benchmark::State& state)
{
    fillQtOnly(state, generatedStates(int(state.range(0))));
}

// Seconds Qt alone takes to fill a plain document with the text.
double secondsToFill(const QString& text)
{
    const auto start = std::chrono::steady_clock::now();
    {
        QTextDocument plain;
        plain.setDocumentLayout(new QPlainTextDocumentLayout(&plain));
        plain.setPlainText(text);
        benchmark::DoNotOptimize(plain.blockCount());
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Times the work of each iteration less Qt alone filling a plain document
// with the same text, measured in the same iteration.
template <typename Work>
void timeBeyondTheFill(benchmark::State& state, const QString& text, Work work)
{
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!work()) {
            state.SkipWithError("opening left the text unchecked");
            return;
        }
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(qMax(0.0, spent.count() - secondsToFill(text)));
    }
    state.counters["lines"] = double(state.range(0));
}

// The program's own part of an open: the open less Qt's fill.
void BM_OwnPartGeneratedStates(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("opened.cns"));
    const QString text = generatedStates(int(state.range(0)));
    if (!writeBenchFile(path, text)) {
        state.SkipWithError("the text file cannot be written");
        return;
    }
    timeBeyondTheFill(state, text, [&path] { return openHeadless(path) != nullptr; });
}

// The same part of Qt alone colouring every line of the filled document
// once: the floor of the program's own part, whose cost of a line grows by
// Qt alone.
void BM_QtColourPartGeneratedStates(benchmark::State& state)
{
    const QString text = generatedStates(int(state.range(0)));
    timeBeyondTheFill(state, text, [&text] {
        std::unique_ptr<QTextDocument> document = plainDocument(text);
        (new OneColourPerLine(document.get()))->rehighlight();
        return document->blockCount() > 0;
    });
}

void BM_QtOnlyGeneratedStates13000(benchmark::State& state)
{
    fillQtOnly(state, generatedStates(13000));
}

// A project's nine state files, each of 13,000 lines, opened and then closed;
// only the closing is timed.
const int ClosedDocuments = 9;

void BM_CloseLargeTexts(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("closed.cns"));
    if (!writeBenchFile(path, generatedStates(13000))) {
        state.SkipWithError("the text file cannot be written");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::unique_ptr<QSyntaxTextEditor>> documents;
        for (int i = 0; i < ClosedDocuments; ++i)
            documents.push_back(openHeadless(path));
        state.ResumeTiming();
        documents.clear();
    }
    state.counters["documents"] = ClosedDocuments;
}

// A plain-text document holding the text, as Qt alone makes it.
std::unique_ptr<QTextDocument> plainDocument(const QString& text)
{
    auto document = std::make_unique<QTextDocument>();
    document->setDocumentLayout(new QPlainTextDocumentLayout(document.get()));
    document->setPlainText(text);
    return document;
}

void BM_QtOnlyCloseLargeTexts(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("closed.cns"));
    const QString text = generatedStates(13000);
    std::unique_ptr<QSyntaxTextEditor> checked = writeBenchFile(path, text) ? openHeadless(path) : nullptr;
    if (!checked) {
        state.SkipWithError("the text file cannot be opened");
        return;
    }
    // The colours the checker gave each line.
    QVector<QList<QTextLayout::FormatRange>> colours;
    for (QTextBlock block = checked->document->firstBlock(); block.isValid(); block = block.next())
        colours.append(block.layout()->formats());
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::unique_ptr<QTextDocument>> documents;
        for (int i = 0; i < ClosedDocuments; ++i) {
            std::unique_ptr<QTextDocument> document = plainDocument(text);
            int line = 0;
            for (QTextBlock block = document->firstBlock(); block.isValid() && line < colours.size();
                 block = block.next())
                block.layout()->setFormats(colours.at(line++));
            documents.push_back(std::move(document));
        }
        state.ResumeTiming();
        documents.clear();
    }
    state.counters["documents"] = ClosedDocuments;
}

void BM_ClassicCloseLargeTexts(benchmark::State& state)
{
    const QString text = generatedStates(13000);
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::unique_ptr<QTextDocument>> documents;
        for (int i = 0; i < ClosedDocuments; ++i) {
            std::unique_ptr<QTextDocument> document = plainDocument(text);
            // A child of the document, so it goes with it.
            (new ClassicHighlighter(document.get()))->rehighlight();
            documents.push_back(std::move(document));
        }
        state.ResumeTiming();
        documents.clear();
    }
    state.counters["documents"] = ClosedDocuments;
}

void BM_KeystrokeOneState13000Lines(benchmark::State& state)
{
    runKeystrokes(state, generatedOneState(13000));
}

} // namespace

BENCHMARK(BM_OpenCommentRun20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtOnlyCommentRun20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenBlankRun20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenCommentRun)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtOnlyCommentRun)->Arg(500)->Arg(4000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtColourCommentRun)->Arg(500)->Arg(4000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClassicCommentRun)->Arg(500)->Arg(4000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenGeneratedStates13000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtOnlyGeneratedStates13000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenGeneratedStates)->Arg(10000)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtOnlyGeneratedStates)->Arg(10000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OwnPartGeneratedStates)->Arg(10000)->Arg(200000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtColourPartGeneratedStates)->Arg(10000)->Arg(200000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CloseLargeTexts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClassicCloseLargeTexts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtOnlyCloseLargeTexts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeystrokeKfmCns)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeystrokeGenerated20000Lines)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeystrokeOneState13000Lines)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeystrokeCommentRun)->Arg(10)->Arg(500)->Arg(2000)->Arg(10000)->Unit(benchmark::kMicrosecond);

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
    const int result = runBenchmarksWithRatios(
        argc, argv,
        {{"BM_OpenGeneratedStates13000", "BM_QtOnlyGeneratedStates13000", 4.0},
         {"BM_OpenCommentRun20000", "BM_QtOnlyCommentRun20000", 2.5},
         {"BM_OpenGeneratedStates/200000", "BM_OpenGeneratedStates/10000", 1.05, 10000.0 / 200000.0, "line"},
         {"BM_OpenGeneratedStates/50000", "BM_OpenGeneratedStates/10000", 1.05, 10000.0 / 50000.0, "line"},
         {"BM_QtOnlyGeneratedStates/200000", "BM_QtOnlyGeneratedStates/10000", 1.05, 10000.0 / 200000.0, "line"},
         {"BM_OwnPartGeneratedStates/200000/manual_time", "BM_OwnPartGeneratedStates/10000/manual_time", 1.05,
          10000.0 / 200000.0, "line"},
         {"BM_QtColourPartGeneratedStates/200000/manual_time", "BM_QtColourPartGeneratedStates/10000/manual_time",
          1.05, 10000.0 / 200000.0, "line"},
         {"BM_OpenCommentRun/4000", "BM_OpenCommentRun/500", 1.1, 500.0 / 4000.0, "line"},
         {"BM_OpenCommentRun/10000", "BM_OpenCommentRun/500", 1.1, 500.0 / 10000.0, "line"},
         {"BM_QtOnlyCommentRun/4000", "BM_QtOnlyCommentRun/500", 1.1, 500.0 / 4000.0, "line"},
         {"BM_QtOnlyCommentRun/10000", "BM_QtOnlyCommentRun/500", 1.1, 500.0 / 10000.0, "line"},
         {"BM_QtColourCommentRun/4000", "BM_QtColourCommentRun/500", 1.1, 500.0 / 4000.0, "line"},
         {"BM_QtColourCommentRun/10000", "BM_QtColourCommentRun/500", 1.1, 500.0 / 10000.0, "line"},
         {"BM_ClassicCommentRun/4000", "BM_ClassicCommentRun/500", 1.1, 500.0 / 4000.0, "line"},
         {"BM_ClassicCommentRun/10000", "BM_ClassicCommentRun/500", 1.1, 500.0 / 10000.0, "line"},
         {"BM_KeystrokeCommentRun/500", "BM_KeystrokeCommentRun/10", 2.0},
         {"BM_KeystrokeCommentRun/2000", "BM_KeystrokeCommentRun/10", 2.0},
         {"BM_KeystrokeCommentRun/10000", "BM_KeystrokeCommentRun/10", 2.0},
         {"BM_CloseLargeTexts", "BM_ClassicCloseLargeTexts", 1.1},
         {"BM_CloseLargeTexts", "BM_QtOnlyCloseLargeTexts", 1.5}});
    QSyntaxTextEditor::freeSyntaxProperties();
    textFormats = nullptr;
    return result;
}
