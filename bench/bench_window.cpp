// The text editors as an author meets them: the main window, offscreen, on a
// copy of the sample character, its states editor opening a generated
// 13,000-line state file, then a keystroke and a cursor move in it, each from
// the key event to the end of the repaint of the whole window. Beside them
// the same open headless (the floor the window's open builds on) and two Qt
// editors of the code editor's size and font, holding the same text and
// taking the same keys: the classic Qt code editor, the reference the goals
// are set against, and a plain QPlainTextEdit, for the record. Then the
// memory an 8 MiB state text costs, shown in the window and opened headless,
// against the classic editor showing it. The ratios are printed at the end.

#include "bench/benchopen.h"
#include "bench/benchratio.h"
#include "bench/benchtexts.h"
#include "bench/classiccodeeditor.h"
#include "editors/text/qtextworkspace.h"
#include "interface/actions/qaction2.h"
#include "interface/actions/qactionmanager.h"
#include "interface/qinterface.h"
#include "project/qproject.h"
#include "tests/support/testdata.h"
#include "tests/support/windowfixture.h"
#include "texteditor/editor/qtexteditor.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTextBlock>

#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <memory>
#include <type_traits>

namespace {

const int Lines = 13000;

struct WindowBench
{
    WindowFixture fixture;
    QString statesPath;  // the generated state file, beside the copied character
    QString memoryPath;  // a larger one, whose memory is measured
    bool ready = false;

    QInterface* controller() const { return QInterface::instance(); }
    QTextWorkspace* page() const { return qobject_cast<QTextWorkspace*>(controller()->workspace(Workspace::Text)); }
    QTextEditor* editor() const { return page()->editor; }
    QProject* project() const { return controller()->project(); }
};

WindowBench* bench = nullptr;

void sendKey(QWidget* widget, int key)
{
    const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QString();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

// Whether the window's current document is the generated file, opened.
bool statesShown()
{
    QProject* project = bench->project();
    return project && project->statesCount() > 0 && bench->editor()->document()
           && bench->editor()->document()->blockCount() == Lines;
}

// Opens the generated file through the states editor's Open, its dialog
// answered with the file's path, and lets the window paint.
void openInWindow()
{
    bench->fixture.prompt->fileNames << bench->statesPath;
    bench->controller()->actions()->find(QStringLiteral("st_open"))->trigger();
    QApplication::processEvents();
}

// Closes the current state tab again, as its close button does.
void closeCurrentTab()
{
    QTabBar* tabs = bench->page()->tabBar;
    emit tabs->tabCloseRequested(tabs->currentIndex());
    QApplication::processEvents();
}

bool skipWithoutWindow(benchmark::State& state)
{
    if (bench->ready)
        return false;
    state.SkipWithError("real engine files absent: mugen/chars/kfm");
    return true;
}

void BM_WindowOpenStates13000(benchmark::State& state)
{
    if (skipWithoutWindow(state))
        return;
    for (auto _ : state) {
        openInWindow();
        state.PauseTiming();
        const bool shown = statesShown();
        closeCurrentTab();
        state.ResumeTiming();
        if (!shown) {
            state.SkipWithError("the window did not open the state file");
            return;
        }
    }
}

void BM_HeadlessOpenStates13000(benchmark::State& state)
{
    if (skipWithoutWindow(state))
        return;
    for (auto _ : state) {
        std::unique_ptr<QSyntaxTextEditor> document = openHeadless(bench->statesPath);
        state.PauseTiming();
        const bool opened = document && document->document->blockCount() == Lines;
        document.reset();
        state.ResumeTiming();
        if (!opened) {
            state.SkipWithError("opening left the text unchecked");
            return;
        }
    }
}

// The cursor at the end of a trigger line about the middle of the text.
QTextCursor middleTriggerLine(QTextDocument* document)
{
    QTextBlock block = document->findBlockByNumber(document->blockCount() / 2);
    while (block.isValid() && !block.text().startsWith(QLatin1String("trigger1")))
        block = block.next();
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::EndOfBlock);
    return cursor;
}

// Sends each key in turn to the widget; after each, what the code editor
// leaves to its timers (bracket match, block ranges) runs at once, and the
// window paints.
template <typename Widget>
void typeKeys(benchmark::State& state, Widget* widget, std::initializer_list<int> keys)
{
    for (auto _ : state) {
        for (int key : keys) {
            sendKey(widget, key);
            if constexpr (std::is_same_v<Widget, QTextEditor>) {
                widget->parenthesesMatchingTimeOut();
                widget->blockHighlightTimeOut();
            }
            QApplication::processEvents();
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(keys.size()));
}

void inWindow(benchmark::State& state, std::initializer_list<int> keys)
{
    if (skipWithoutWindow(state))
        return;
    if (!statesShown())
        openInWindow();
    QTextEditor* editor = bench->editor();
    if (!statesShown()) {
        state.SkipWithError("the window did not open the state file");
        return;
    }
    editor->setFocus();
    editor->setTextCursor(middleTriggerLine(editor->document()));
    editor->ensureCursorVisible();
    QApplication::processEvents();
    typeKeys(state, editor, keys);
}

// A Qt editor of the code editor's size and font, holding the same text
// with the cursor at the same line, shown on its own.
template <typename Editor>
void inQtEditor(benchmark::State& state, std::initializer_list<int> keys)
{
    if (skipWithoutWindow(state))
        return;
    if (!statesShown())
        openInWindow();
    QTextEditor* model = bench->editor();
    Editor editor;
    editor.setFont(model->font());
    editor.setLineWrapMode(model->lineWrapMode());
    editor.resize(model->size());
    if constexpr (std::is_same_v<Editor, ClassicCodeEditor>)
        editor.setText(generatedStates(Lines));
    else
        editor.setPlainText(generatedStates(Lines));
    editor.show();
    editor.setTextCursor(middleTriggerLine(editor.document()));
    editor.ensureCursorVisible();
    QApplication::processEvents();
    typeKeys(state, &editor, keys);
}

// A space typed and taken back, so the text stays the same.
void BM_WindowKeystroke13000(benchmark::State& state)
{
    inWindow(state, {Qt::Key_Space, Qt::Key_Backspace});
}

void BM_ClassicKeystroke13000(benchmark::State& state)
{
    inQtEditor<ClassicCodeEditor>(state, {Qt::Key_Space, Qt::Key_Backspace});
}

void BM_PlainKeystroke13000(benchmark::State& state)
{
    inQtEditor<QPlainTextEdit>(state, {Qt::Key_Space, Qt::Key_Backspace});
}

// One line down and back up.
void BM_WindowCursorMove13000(benchmark::State& state)
{
    inWindow(state, {Qt::Key_Down, Qt::Key_Up});
}

void BM_ClassicCursorMove13000(benchmark::State& state)
{
    inQtEditor<ClassicCodeEditor>(state, {Qt::Key_Down, Qt::Key_Up});
}

void BM_PlainCursorMove13000(benchmark::State& state)
{
    inQtEditor<QPlainTextEdit>(state, {Qt::Key_Down, Qt::Key_Up});
}

// Heap in use: what malloc has handed out and not taken back.
double heapBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks) + double(info.hblkhd);
}

// The memory a text costs, held by an editor made and shown by make() and
// given up when its result is destroyed: megabytes a MiB of text, the
// heap before against after the text is shown.
template <typename Make>
void textMemory(benchmark::State& state, const QString& path, Make make)
{
    const double mebibytes = double(QFileInfo(path).size()) / (1 << 20);
    for (auto _ : state) {
        const double before = heapBytes();
        auto shown = make();
        QApplication::processEvents();
        const double after = heapBytes();
        if (!shown) {
            state.SkipWithError("the text was not shown");
            return;
        }
        state.counters["MB_per_MiB"] = (after - before) / 1e6 / mebibytes;
        state.counters["MiB"] = mebibytes;
    }
}

// An 8 MiB state text, as an author's largest state files get.
const int MemoryLines = 530000;

void BM_WindowTextMemory(benchmark::State& state)
{
    if (skipWithoutWindow(state))
        return;
    textMemory(state, bench->memoryPath, [] {
        bench->fixture.prompt->fileNames << bench->memoryPath;
        bench->controller()->actions()->find(QStringLiteral("st_open"))->trigger();
        const bool shown = bench->editor()->document()
                           && bench->editor()->document()->blockCount() == MemoryLines;
        // Closed once measured.
        return std::shared_ptr<void>(shown ? bench : nullptr, [](void* open) {
            if (open)
                closeCurrentTab();
        });
    });
}

void BM_HeadlessTextMemory(benchmark::State& state)
{
    if (skipWithoutWindow(state))
        return;
    textMemory(state, bench->memoryPath, [] { return openHeadless(bench->memoryPath); });
}

void BM_ClassicTextMemory(benchmark::State& state)
{
    if (skipWithoutWindow(state))
        return;
    QFile file(bench->memoryPath);
    const QString text = file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    QTextEditor* model = bench->editor();
    textMemory(state, bench->memoryPath, [&] {
        auto editor = std::make_unique<ClassicCodeEditor>();
        editor->setFont(model->font());
        editor->setLineWrapMode(model->lineWrapMode());
        editor->resize(model->size());
        editor->setText(text);
        editor->show();
        return editor;
    });
}

} // namespace

BENCHMARK(BM_WindowOpenStates13000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadlessOpenStates13000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowKeystroke13000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClassicKeystroke13000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainKeystroke13000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowCursorMove13000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClassicCursorMove13000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainCursorMove13000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowTextMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadlessTextMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClassicTextMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    int qtArgc = 3;
    char name[] = "bench_window";
    char platform[] = "-platform";
    char offscreen[] = "offscreen";
    char* qtArgv[] = {name, platform, offscreen, nullptr};
    QApplication app(qtArgc, qtArgv);

    WindowBench window;
    bench = &window;
    if (!window.fixture.prepare()) {
        std::fprintf(stderr, "benchmark data missing: the window's data/ entries\n");
        return EXIT_FAILURE;
    }
    window.fixture.start();
    window.fixture.window->resize(1280, 860);
    window.fixture.window->show();
    QApplication::processEvents();

    const QString kfm = testDataPath(QStringLiteral("mugen/chars/kfm/kfm.def"));
    const QString def = kfm.isEmpty() ? QString() : window.fixture.copyProject(kfm, QStringLiteral("kfm"));
    if (!def.isEmpty()) {
        window.statesPath = QFileInfo(def).absolutePath() + QStringLiteral("/generated.cns");
        window.controller()->openProject(def);
        window.controller()->setCurrentEditor(MainEditor::States);
        QApplication::processEvents();
        window.memoryPath = QFileInfo(def).absolutePath() + QStringLiteral("/memory.cns");
        window.ready = writeBenchFile(window.statesPath, generatedStates(Lines))
                       && writeBenchFile(window.memoryPath, generatedStates(MemoryLines)) && window.project();
    }

    const int result =
        runBenchmarksWithRatios(argc, argv,
                                {{"BM_WindowOpenStates13000", "BM_HeadlessOpenStates13000", 1.5},
                                 {"BM_WindowKeystroke13000", "BM_ClassicKeystroke13000", 0.6},
                                 {"BM_WindowCursorMove13000", "BM_ClassicCursorMove13000", 1.0},
                                 {"BM_WindowKeystroke13000", "BM_PlainKeystroke13000", 1.8},
                                 {"BM_WindowCursorMove13000", "BM_PlainCursorMove13000", 1.8},
                                 {"BM_WindowTextMemory/iterations:1", "BM_ClassicTextMemory/iterations:1", 1.25, 1.0, nullptr,
                                  "MB_per_MiB"},
                                 {"BM_HeadlessTextMemory/iterations:1", "BM_ClassicTextMemory/iterations:1", 1.25, 1.0, nullptr,
                                  "MB_per_MiB"}});
    window.fixture.reset();
    bench = nullptr;
    return result;
}
