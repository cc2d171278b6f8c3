// The advanced palette editor over the main window, opened as the palettes
// side editor opens it: on the sample character's standing sprite and the
// palette it is drawn with, with the project's folders. The user picks
// colours off the sprite, shifts their hue, saves the palette, reworks a copy
// on the right side, sends the sprite back and commits the palette. Run with
// the argument "screenshot" under Xvfb to write "paleditor-kfm.png" into the
// working folder for a look by eye.

#include "paleditorfixture.h"

#include "interface/qinterface.h"
#include "app/mainwindow.h"
#include "project/qproject.h"
#include "sprites/codecs/imagefiles.h"
#include "sprites/qsprites.h"
#include "tests/support/scriptedprompt.h"
#include "tests/support/testdata.h"
#include "tests/support/widgetinput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QRadioButton>
#include <QTimer>

#include <memory>

using namespace paleditortest;

class TstPalEditorWindow : public QObject
{
    Q_OBJECT
    void drive(bool screenshot);
private slots:
    void sampleCharacter() { drive(false); }
    void screenshot();
};

void TstPalEditorWindow::screenshot()
{
    if (!QCoreApplication::arguments().contains(QStringLiteral("screenshot")))
        QSKIP("writes paleditor-kfm.png only when asked: run with the argument \"screenshot\"");
    drive(true);
}

void TstPalEditorWindow::drive(bool screenshot)
{
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    TempAppFolder folder;
    for (const char* data : {"syntax_mugen.xml", "syntax_lua.xml", "shortcuts.xml", "presets", "iconsets", "styles",
                             "colorsets"})
        QVERIFY2(folder.copyData(QLatin1String(data)), data);
    QTemporaryDir work;
    ScriptedPrompt prompt;
    auto window = std::make_unique<MainWindow>();
    QInterface* controller = QInterface::instance();
    controller->openProject(kfm);
    QProject* project = controller->project();
    QVERIFY(project);
    QSprites& sprites = project->sprites;
    QVERIFY(sprites.paletteCount() > 0);
    const int stand = sprites.find(0, 0, 0);
    QVERIFY(stand >= 0);
    const QImage sprite = sprites.image(uint(stand));
    QCOMPARE(sprite.format(), QImage::Format_Indexed8);
    // The palette the sprite is drawn with, as the palettes side editor has
    // it current when it shows this sprite.
    QRGBPal original;
    QRGBPalette::fromColorTable(sprite.colorTable(), original);

    PalEditor editor(window.get(), project);
    QList<QImage> sent;
    connect(&editor, &PalEditor::setSprite, this, [&](QImage& image) { sent << image; });
    editor.setImageAndPalette(&original, sprite);
    QVERIFY(entries(left(editor)) == original);
    // The Classic icon set has a picture for every command of the dialog.
    for (QToolButton* button : editor.findChildren<QToolButton*>()) {
        if (button->defaultAction())
            QVERIFY2(!button->defaultAction()->icon().isNull(), qPrintable(button->objectName()));
    }
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));

    // Pick the colours of a line across the body off the sprite at zoom 2.
    press(editor, "zoomIn");
    QImageWidget* view = leftView(editor);
    QCOMPARE(view->size(), sprite.size() * 2);
    widget<QToolButton>(editor, "pickCor")->defaultAction()->setChecked(true);
    const int y = sprite.height() / 3;
    widgetinput::send(*view, QEvent::MouseButtonPress, QPoint(0, 2 * y));
    for (int x = 0; x < sprite.width(); ++x)
        widgetinput::send(*view, QEvent::MouseMove, QPoint(2 * x, 2 * y));
    widgetinput::send(*view, QEvent::MouseButtonRelease, QPoint(2 * sprite.width() - 2, 2 * y));
    QSet<int> picked;
    for (int x = 0; x < sprite.width(); ++x)
        picked.insert(sprite.pixelIndex(x, y));
    // The right button gives the transparent colour of the corner back.
    widgetinput::click(*view, QPoint(0, 0), Qt::RightButton);
    picked.remove(sprite.pixelIndex(0, 0));
    QVERIFY(!picked.isEmpty());
    for (int i = 0; i < 256; ++i)
        QCOMPARE(left(editor)->isSelected(uchar(i)), picked.contains(i));

    // Shift their hue, live, then apply it as one step.
    widget<QSlider>(editor, "hueHue")->setValue(150);
    const QRGBPal preview = entries(left(editor));
    QVERIFY(preview != original);
    press(editor, "hueYes");
    const QRGBPal shifted = entries(left(editor));
    QVERIFY(shifted == preview);
    for (int i = 0; i < 256; ++i) {
        if (!picked.contains(i))
            QCOMPARE(shifted[i], original[i]);
    }

    // Save it as an ACT file in a folder the project remembers.
    prompt.fileNames << work.filePath("shifted.act");
    press(editor, "savePal");
    QCOMPARE(QFileInfo(work.filePath("shifted.act")).size(), 768);
    QCOMPARE(project->paths.value(QStringLiteral("pal_path")), work.path());
    QVERIFY(saveImageFile(work.filePath("stand.pcx"), sprite));

    // The right side: the sprite and the character's own colours from files,
    // then "Sapphire" over every colour but the transparent one.
    widget<QRadioButton>(editor, "imgpalOpt")->setChecked(true);
    prompt.fileNames << work.filePath("stand.pcx");
    prompt.buttons << QMessageBox::Yes;
    press(editor, "openImg");
    QCOMPARE(prompt.calls.last().title, QStringLiteral("Open palette"));
    // No image was chosen in this project yet: the dialog starts in its folder.
    const PromptCall openCall = prompt.calls.at(prompt.calls.size() - 2);
    QCOMPARE(openCall.kind, QStringLiteral("open"));
    QCOMPARE(openCall.dir, QFileInfo(kfm).absolutePath());
    for (int i = 1; i < 256; ++i)
        QCOMPARE(entries(right(editor))[i].rgb(), original[i].rgb());
    right(editor)->clearSelection();
    for (int i = 1; i < 256; ++i)
        right(editor)->setSelected(uchar(i), true);
    widget<QComboBox>(editor, "effects")->setCurrentIndex(10);
    press(editor, "effApply");
    const QRGBA last = original[255];
    const int m = (last.red + last.green + last.blue) / 3;
    QCOMPARE(entries(right(editor))[255], QRGBA(uchar(m / 4 + 60), 0, uchar(m / 2 + 60), last.alpha));
    QVERIFY(entries(left(editor)) == shifted);

    // Back on the left: the mask marks the picked colours on the sprite.
    widget<QRadioButton>(editor, "charOpt")->setChecked(true);
    widget<QCheckBox>(editor, "mask")->setChecked(true);
    QCOMPARE(view->shownImage().color(*picked.begin()), qRgb(255, 0, 255));

    if (screenshot) {
        const QString file = QDir::current().absoluteFilePath(QStringLiteral("paleditor-kfm.png"));
        QVERIFY(editor.grab().save(file));
        qInfo("screenshot: %s", qPrintable(file));
    }

    // The sprite goes back with the palette's own colours, not the mask.
    press(editor, "commSprChanges");
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0].size(), sprite.size());
    QCOMPARE(sent[0].color(*picked.begin()), shifted[*picked.begin()].toQRgb());

    // Commit: the owner takes the left palette.
    QTimer::singleShot(0, &editor, [&] { press(editor, "commChanges"); });
    QCOMPARE(editor.exec(), int(QDialog::Accepted));
    QRGBPal taken;
    editor.palette(&taken);
    QVERIFY(taken == shifted);

    prompt.buttons << QMessageBox::Yes; // "Do you really want to close?"
    window->close();
}

QTEST_MAIN(TstPalEditorWindow)
#include "tst_paleditorwindow.moc"
