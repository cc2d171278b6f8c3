// The image editor as the sprite editor opens it in the whole window, on the
// sample character's standing sprite: a pen stroke goes back into the sprite
// as one undoable change of those pixels alone, and closing after a further
// stroke asks first. A layer added is current and takes the next stroke, and
// Properties names the indexed format ("imgedit-added-layer.png"). Run with
// the argument "screenshot" under Xvfb to write "imgedit-kfm.png" into the
// working folder for a look by eye.

#include "interface/actions/qaction2.h"
#include "interface/qinterface.h"
#include "app/mainwindow.h"
#include "project/qproject.h"
#include "editors/sprites/editor/qspriteseditor.h"
#include "imageeditor/panels/imgeditpalette.h"
#include "imageeditor/layers/qimagelayer.h"
#include "imageeditor/layers/qimagelayers.h"
#include "imageeditor/qimagecanvas.h"
#include "media/widgets/qpalettewidget.h"
#include "sprites/qsprites.h"
#include "tests/editors/sprites/imagewindow/imgeditfixture.h"
#include "tests/support/scriptedprompt.h"
#include "tests/support/testdata.h"

#include <QComboBox>
#include <QDir>
#include <QListView>
#include <QScopeGuard>
#include <QUndoStack>
#include <QtTest>
#include <memory>

using namespace imgedittest;

namespace {

// The sample character open in a shown window, the sprite editor current at
// its standing sprite.
struct StandOpen
{
    TempAppFolder folder;
    ScriptedPrompt prompt;
    std::unique_ptr<MainWindow> window;
    QInterface* controller = nullptr;
    QSprites* sprites = nullptr;
    QSpritesEditor* editor = nullptr;
    int stand = -1;

    void open(const QString& kfm)
    {
        for (const char* data : {"syntax_mugen.xml", "syntax_lua.xml", "shortcuts.xml", "presets", "iconsets",
                                 "styles", "colorsets"})
            QVERIFY2(folder.copyData(QLatin1String(data)), data);
        window = std::make_unique<MainWindow>();
        window->resize(1280, 860);
        window->show();
        controller = QInterface::instance();
        controller->openProject(kfm);
        QProject* project = controller->project();
        QVERIFY(project);
        sprites = &project->sprites;
        stand = sprites->find(0, 0, 0);
        QVERIFY(stand >= 0);
        editor = qobject_cast<QSpritesEditor*>(controller->editor(MainEditor::Sprites));
        QVERIFY(editor);
        controller->setCurrentEditor(MainEditor::Sprites);
        editor->definePos(stand);
        QCOMPARE(sprites->index(), uint(stand));
    }
};

} // namespace

class TstImageEditorWindow : public QObject
{
    Q_OBJECT
    void drive(bool screenshot);
private slots:
    void cleanup() { QInterface::setServices(QInterface::Services()); }
    void sampleCharacter() { drive(false); }
    void screenshot();
    void emptyArchiveGetsAFirstSprite();
    void layerAddKeepsToTheBudget();
    void addedLayerTakesTheNextStroke();
};

void TstImageEditorWindow::screenshot()
{
    if (!QCoreApplication::arguments().contains(QStringLiteral("screenshot")))
        QSKIP("writes imgedit-kfm.png only when asked: run with the argument \"screenshot\"");
    drive(true);
}

void TstImageEditorWindow::drive(bool screenshot)
{
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    StandOpen s;
    s.open(kfm);
    if (QTest::currentTestFailed())
        return;
    ScriptedPrompt& prompt = s.prompt;
    QSprites& sprites = *s.sprites;
    const int stand = s.stand;
    const QImage original = sprites.image(uint(stand), -1);
    const int steps = sprites.undoStack()->count();

    // Sprites > Image editor.
    QAction2* open = s.controller->actions()->find(QStringLiteral("spr_edit_img"));
    QVERIFY(open && open->isEnabled());
    open->trigger();
    ImgEdit* imgEdit = s.editor->imageEditor();
    QVERIFY(imgEdit);
    QVERIFY(imgEdit->isVisible());
    QCOMPARE(imgEdit->parentWidget(), s.window.get());
    QVERIFY(QTest::qWaitForWindowExposed(imgEdit));
    QImageCanvas* canvas = imgEdit->canvas();
    QCOMPARE(canvas->layers()->count(), 1);
    QCOMPARE(canvas->currentLayer()->name(), QStringLiteral("Sprite 0, 0"));
    QCOMPARE(canvas->size(), original.size());
    // The Classic icon set has a picture for every command of the window.
    for (int i = 0; i < imgEdit->actionManager()->count(); ++i)
        QVERIFY2(!imgEdit->actionManager()->action(i)->icon().isNull(),
                 qPrintable(imgEdit->actionManager()->action(i)->key()));

    // A pen stroke across the chest in the colour of a grid cell, at zoom 4.
    trigger(*imgEdit, "imgedit_zoom_in");
    trigger(*imgEdit, "imgedit_zoom_in");
    QCOMPARE(canvas->zoom(), 4.0);
    trigger(*imgEdit, "imgedit_pen");
    const int cell = 25;
    widgetinput::click(*imgEdit->paletteWidget(), QPoint((cell % 16) * 12 + 5, (cell / 16) * 12 + 5),
                       Qt::LeftButton);
    QCOMPARE(int(imgEdit->imagePalette()->foregroundIndex()), cell);
    const int y = original.height() / 3;
    stroke(*imgEdit, row(5, 25, y));
    QCOMPARE(canvas->undoStack()->count(), 1);

    if (screenshot) {
        const QString file = QDir::current().absoluteFilePath(QStringLiteral("imgedit-kfm.png"));
        QVERIFY(imgEdit->grab().save(file));
        qInfo("screenshot: %s", qPrintable(file));
    }

    // File > Save in the current sprite, then close: nothing to ask.
    trigger(*imgEdit, "imgedit_savespr");
    QVERIFY(imgEdit->close());
    QVERIFY(!imgEdit->isVisible());
    QVERIFY(prompt.calls.isEmpty());

    const QImage changed = sprites.image(uint(stand), -1);
    QCOMPARE(changed.size(), original.size());
    QCOMPARE(changed.colorTable(), original.colorTable());
    int differing = 0;
    for (int py = 0; py < original.height(); ++py)
        for (int px = 0; px < original.width(); ++px) {
            const int now = changed.pixelIndex(px, py);
            if (now == original.pixelIndex(px, py))
                continue;
            ++differing;
            QVERIFY2(py == y && px >= 5 && px <= 25, qPrintable(QString("%1,%2").arg(px).arg(py)));
            QCOMPARE(now, cell);
        }
    QVERIFY(differing > 0);
    QCOMPARE(sprites.undoStack()->count(), steps + 1);
    QVERIFY(sprites.isModified());

    // One undo gives the sprite its pixels back.
    sprites.undo();
    QCOMPARE(sprites.image(uint(stand), -1), original);

    // Opened again: a further stroke that is not sent makes closing ask.
    open->trigger();
    QCOMPARE(canvas->layers()->count(), 1);
    QCOMPARE(canvas->undoStack()->count(), 0);
    stroke(*imgEdit, row(5, 10, y + 4));
    prompt.buttons << QMessageBox::No;
    QVERIFY(!imgEdit->close());
    QCOMPARE(prompt.kinds(), QStringList{"question"});
    QVERIFY(imgEdit->isVisible());
    prompt.buttons << QMessageBox::Yes;
    QVERIFY(imgEdit->close());
    QCOMPARE(sprites.image(uint(stand), -1), original);

    prompt.buttons << QMessageBox::Yes << QMessageBox::Yes; // the main window's own questions on closing
    s.window->close();
}

void TstImageEditorWindow::emptyArchiveGetsAFirstSprite()
{
    TempAppFolder folder;
    ScriptedPrompt prompt;
    auto window = std::make_unique<MainWindow>();
    QInterface* controller = QInterface::instance();
    QSprites& sprites = controller->project()->sprites;
    QCOMPARE(sprites.count(), 0);
    auto* editor = qobject_cast<QSpritesEditor*>(controller->editor(MainEditor::Sprites));
    controller->actions()->find(QStringLiteral("spr_edit_img"))->trigger();
    ImgEdit* imgEdit = editor->imageEditor();
    QCOMPARE(imgEdit->canvas()->size(), QSize(320, 240));
    QCOMPARE(imgEdit->canvas()->currentLayer()->name(), QStringLiteral("Background"));
    imgEdit->canvas()->currentLayer()->imagePtr()->scanLine(7)[9] = 3;

    trigger(*imgEdit, "imgedit_savespr");
    QCOMPARE(sprites.count(), 1);
    QCOMPARE(sprites.index(), 0u);
    const QImage sprite = sprites.image(0, -1);
    QCOMPARE(sprite.size(), QSize(320, 240));
    QCOMPARE(sprite.pixelIndex(9, 7), 3);
    // Inserting the sprite and giving it the picture are one step.
    sprites.undo();
    QCOMPARE(sprites.count(), 0);
    imgEdit->hide();
}

// Layer > Add on the sample character's sprite, with the budget lowered to two
// layers: the third is refused in a box over the window, and the picture
// keeps its two layers, each with pixels, for the save into the sprite.
void TstImageEditorWindow::layerAddKeepsToTheBudget()
{
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    StandOpen s;
    s.open(kfm);
    if (QTest::currentTestFailed())
        return;
    ScriptedPrompt& prompt = s.prompt;
    const QImage original = s.sprites->image(uint(s.stand), -1);
    s.controller->actions()->find(QStringLiteral("spr_edit_img"))->trigger();
    ImgEdit* imgEdit = s.editor->imageEditor();
    QVERIFY(QTest::qWaitForWindowExposed(imgEdit));
    QImageCanvas* canvas = imgEdit->canvas();

    QImageCanvas::setMemoryBudget(QImageCanvas::bytesNeeded(original.size(), QImageCanvas::Indexed, 2));
    const auto restore = qScopeGuard([] { QImageCanvas::setMemoryBudget(qint64(1) << 30); });
    trigger(*imgEdit, "imgedit_layer_add");
    QCOMPARE(canvas->layers()->count(), 2);
    QVERIFY(prompt.calls.isEmpty());
    trigger(*imgEdit, "imgedit_layer_add");
    QCOMPARE(prompt.kinds(), QStringList{"warning"});
    QCOMPARE(prompt.calls.first().title, QStringLiteral("Image editor"));
    QVERIFY2(prompt.calls.first().text.contains("with 3 layers"), qPrintable(prompt.calls.first().text));
    QCOMPARE(canvas->layers()->count(), 2);
    for (int row = 0; row < canvas->layers()->count(); ++row)
        QCOMPARE(canvas->layers()->layer(row)->image().size(), original.size());

    trigger(*imgEdit, "imgedit_savespr");
    QVERIFY(imgEdit->close());
    QCOMPARE(prompt.kinds(), QStringList{"warning"});
    QCOMPARE(s.sprites->image(uint(s.stand), -1), original);
    prompt.buttons << QMessageBox::Yes << QMessageBox::Yes;
    s.window->close();
}

void TstImageEditorWindow::addedLayerTakesTheNextStroke()
{
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    TempAppFolder folder;
    for (const char* data : {"shortcuts.xml", "presets", "iconsets", "styles", "colorsets"})
        QVERIFY2(folder.copyData(QLatin1String(data)), data);
    ScriptedPrompt prompt;
    auto window = std::make_unique<MainWindow>();
    window->show();
    QInterface* controller = QInterface::instance();
    controller->openProject(kfm);
    QVERIFY(controller->project());
    auto* editor = qobject_cast<QSpritesEditor*>(controller->editor(MainEditor::Sprites));
    controller->setCurrentEditor(MainEditor::Sprites);
    editor->definePos(controller->project()->sprites.find(0, 0, 0));
    controller->actions()->find(QStringLiteral("spr_edit_img"))->trigger();
    ImgEdit* imgEdit = editor->imageEditor();
    QVERIFY(QTest::qWaitForWindowExposed(imgEdit));
    QImageCanvas* canvas = imgEdit->canvas();
    QImageLayer* sprite = canvas->currentLayer();
    const QImage spriteImage = sprite->image();

    // Layer > Add: the new layer is current, in the list too, and takes the stroke.
    trigger(*imgEdit, "imgedit_layer_add");
    QCOMPARE(canvas->layers()->count(), 2);
    QImageLayer* added = canvas->currentLayer();
    QVERIFY(added != sprite);
    QCOMPARE(added->name(), QStringLiteral("Layer 2"));
    auto* list = imgEdit->findChild<QListView*>(QStringLiteral("layersList"));
    QVERIFY(list);
    QCOMPARE(list->currentIndex().row(), canvas->layers()->indexOf(added));
    trigger(*imgEdit, "imgedit_pen");
    const int cell = 25;
    widgetinput::click(*imgEdit->paletteWidget(), QPoint((cell % 16) * 12 + 5, (cell / 16) * 12 + 5),
                       Qt::LeftButton);
    const int y = spriteImage.height() / 3;
    stroke(*imgEdit, row(5, 25, y));
    QCOMPARE(sprite->image(), spriteImage);
    QCOMPARE(int(added->image().constScanLine(y)[15]), cell);

    // Image > Properties names the indexed format as such.
    QString format;
    prompt.dialogs << [&format](QDialog* dialog) {
        if (auto* box = dialog->findChild<QComboBox*>(QStringLiteral("fmt")))
            format = box->itemText(0);
        return int(QDialog::Rejected);
    };
    trigger(*imgEdit, "imgedit_image_properties");
    QCOMPARE(format, QStringLiteral("Indexed (256 colours)"));
    QVERIFY(imgEdit->grab().save(QStringLiteral("imgedit-added-layer.png")));

    // Closed without sending the stroke, then the window.
    prompt.buttons << QMessageBox::Yes << QMessageBox::Yes << QMessageBox::Yes;
    QVERIFY(imgEdit->close());
    window->close();
}

QTEST_MAIN(TstImageEditorWindow)
#include "tst_imageeditorwindow.moc"
