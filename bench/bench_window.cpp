// The text editors as an author meets them: the main window, offscreen, on a
// copy of the sample character, its states editor opening a generated
// 13,000-line state file, then a keystroke and a cursor move in it, each from
// the key event to the end of the repaint of the whole window. Beside them
// the same open headless (the floor the window's open builds on) and two Qt
// editors of the code editor's size and font, holding the same text and
// taking the same keys: the classic Qt code editor, the reference the goals
// are set against, and a plain QPlainTextEdit, for the record. The ratios
// are printed at the end.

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
#include <type_traits>

namespace {

const int Lines = 13000;

struct WindowBench
{
    WindowFixture fixture;
    QString statesPath;  // the generated state file, beside the copied character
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

} // namespace

BENCHMARK(BM_WindowOpenStates13000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadlessOpenStates13000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowKeystroke13000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClassicKeystroke13000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainKeystroke13000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowCursorMove13000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClassicCursorMove13000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainCursorMove13000)->Unit(benchmark::kMicrosecond);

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
        window.ready = writeBenchFile(window.statesPath, generatedStates(Lines)) && window.project();
    }

    const int result =
        runBenchmarksWithRatios(argc, argv,
                                {{"BM_WindowOpenStates13000", "BM_HeadlessOpenStates13000", 1.5},
                                 {"BM_WindowKeystroke13000", "BM_ClassicKeystroke13000", 0.6},
                                 {"BM_WindowCursorMove13000", "BM_ClassicCursorMove13000", 1.0},
                                 {"BM_WindowKeystroke13000", "BM_PlainKeystroke13000", 1.8},
                                 {"BM_WindowCursorMove13000", "BM_PlainCursorMove13000", 1.8}});
    window.fixture.reset();
    bench = nullptr;
    return result;
}
