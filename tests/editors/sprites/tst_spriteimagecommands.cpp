// The sprite editor's commands that add, remove and change sprites, its image
// exchange with files and the palette question, and its find and replace by
// "group,number".

#include "core/base/qmugenmodel.h"
#include "interface/actions/qaction2.h"
#include "interface/qinterface.h"
#include "app/mainwindow.h"
#include "project/qproject.h"
#include "editors/sprites/editor/qspriteseditor.h"
#include "sprites/codecs/imagefiles.h"
#include "sprites/palettes/qrgbpalette.h"
#include "tests/sprites/spritetestutil.h"
#include "tests/support/scriptedprompt.h"
#include "tests/support/testdata.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {
using Options = QMap<QQuickFindOption, bool>;

// Looks a widget up by its object name anywhere below the dialog. The callers use the pointer
// unchecked, so the name and the widget type must both match the dialog exactly.
template <typename T>
T* child(QDialog* dialog, const char* name)
{
    return dialog->findChild<T*>(QLatin1String(name));
}

QImage indexedImage(int w, int h, int seed)
{
    return spritetest::patternImage(w, h, seed);
}

bool writePng(const QString& file, const QImage& image)
{
    return image.save(file, "PNG");
}
}  // namespace

// Each test queues its answers in prompt, runs one editor command and then checks the archive, the
// current index and the recorded prompt calls. The answers must be queued before the command
// starts, because the command asks for them while it runs. init() and cleanup() build and tear
// down the window around every data row, so no archive carries over from one row to the next.
class TstSpriteImageCommands : public QObject
{
    Q_OBJECT
    std::unique_ptr<TempAppFolder> folder;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<ScriptedPrompt> prompt;
    // Lives as long as the test object, not just one test. Names such as "a.png" are therefore
    // reused, and each test writes its own pictures again before it uses them.
    QTemporaryDir files;

    QInterface* controller() { return QInterface::instance(); }
    QSpritesEditor* editor() { return qobject_cast<QSpritesEditor*>(controller()->editor(MainEditor::Sprites)); }
    QSprites& sprites() { return controller()->project()->sprites; }
    // n sprites of group `group` numbered by `numbers` (0.. by default), shown at index.
    QSprites& show(const QList<quint16>& numbers, quint16 group = 1, int index = 0)
    {
        QSprites& s = sprites();
        // Recording stays off while the archive is filled, so that an undo() in a test takes back
        // the command under test and not the setup.
        s.setRecordUndo(false);
        s.addPalette(spritetest::palette(1).bytes(), false, 1, 1);
        for (int k = 0; k < numbers.size(); ++k)
            spritetest::addSprite(s, group, numbers.at(k), indexedImage(10 + k, 8, k), 0, qint16(k), qint16(-k));
        s.setRecordUndo(true);
        s.setModified(false);
        controller()->setCurrentEditor(MainEditor::Sprites);
        // The editor is activated once the sprites are there, and the position is set last because
        // it refers to an archive that is already filled.
        editor()->activate(true);
        editor()->definePos(index);
        return s;
    }
    QList<quint16> range(int n)
    {
        QList<quint16> out;
        for (int k = 0; k < n; ++k)
            out << quint16(k);
        return out;
    }
    // Gives the whole archive as "group,number" pairs in archive order, for example "1,0 10,5
    // 1,1", so one comparison checks the count, the order and the numbering.
    QString ids()
    {
        QStringList out;
        for (int i = 0; i < sprites().count(); ++i)
            out << QStringLiteral("%1,%2").arg(sprites().info(uint(i)).group).arg(sprites().info(uint(i)).number);
        return out.join(QLatin1Char(' '));
    }
    // Returns the full path of the written picture, or an empty string if it could not be saved; a
    // failed write then shows up in the test as a missing sprite.
    QString png(const char* name, const QImage& image)
    {
        const QString path = files.filePath(QLatin1String(name));
        return writePng(path, image) ? path : QString();
    }

private slots:
    void init()
    {
        folder = std::make_unique<TempAppFolder>();
        window = std::make_unique<MainWindow>();
        prompt = std::make_unique<ScriptedPrompt>();
    }
    void cleanup()
    {
        // The window goes before the folder it was created after. The services are set back to
        // defaults because paletteQuestion() installs a handler that refers to its own local
        // variables, which must not be called once that test has ended.
        prompt.reset();
        window.reset();
        QInterface::setServices(QInterface::Services());
        folder.reset();
    }

    void commandsEnabled();
    void addWithoutDialog();
    void addIntoEmptyArchive();
    void addWithOptions();
    void addIgnoreUsesDefaults();
    // Qt Test pairs a test with its rows by name: addCropModes_data() runs first, then
    // addCropModes() once per row, with init() and cleanup() around each. Renaming one of the two
    // without the other breaks the pair.
    void addCropModes_data();
    void addCropModes();
    void deleteConfirmation_data();
    void deleteConfirmation();
    void duplicate_data();
    void duplicate();
    void deleteGroupInterval();
    void renameGroupKeepsSelection();
    void cropAllIsOneStep();
    void cutAndPaste();
    void findSprite_data();
    void findSprite();
    void findCircular_data();
    void findCircular();
    void replacementForms_data();
    void replacementForms();
    void replaceAllIsOneStep();
    void replaceOneMovesOn();
    void saveImageNames_data();
    void saveImageNames();
    void saveAligned();
    void saveFailureIsReported();
    void paletteQuestion_data();
    void paletteQuestion();
    void setSpriteIntoEmptyArchive();
};

void TstSpriteImageCommands::commandsEnabled()
{
    show(range(3));
    // The key is passed on as the failure message, so a failing run says which command was
    // disabled.
    for (const char* key : {"spr_add", "spr_delete", "spr_openimg", "spr_saveimg", "spr_saveimg_aligned", "spr_crop",
                            "spr_cropall", "spr_duplicate", "spr_delete_grp", "spr_rename_grp",
                            "spr_split_channels"})
        QVERIFY2(controller()->actions()->find(QLatin1String(key))->isEnabled(), key);
    QVERIFY(controller()->actions()->find(QStringLiteral("spr_edit_img"))->isEnabled());
}

void TstSpriteImageCommands::addWithoutDialog()
{
    QMugenModel::setSetting("show_addsprite_dialog", false);
    // Ten sprites with index 4 current: the new ones are expected directly behind it, at 5, 6 and
    // 7, and the last of them becomes current. One file of the four is unreadable, which makes 10
    // + 3 = 13 sprites.
    QSprites& s = show(range(10), 1, 4);
    QFile bad(files.filePath("bad.png"));
    QVERIFY(bad.open(QIODevice::WriteOnly) && bad.write("not a picture") > 0);
    // Closing writes the buffered text to disk, so the editor finds a file with content that is
    // not a picture rather than an empty one.
    bad.close();
    prompt->fileLists << QStringList{png("a.png", indexedImage(5, 5, 1)), bad.fileName(),
                                     png("b.png", indexedImage(6, 4, 2)), png("c.png", indexedImage(7, 3, 3))};
    editor()->add();
    QCOMPARE(s.count(), 13);
    for (int k = 0; k < 3; ++k) {
        const SpriteInfo info = s.info(uint(5 + k));
        QCOMPARE(info.group, quint16(0));
        // The numbers run 0, 1, 2 without a gap, although the unreadable file stood second in the
        // list: a skipped file uses up no number.
        QCOMPARE(info.number, quint16(k));
        QCOMPARE(QPoint(info.x, info.y), QPoint(0, 0));
        QVERIFY(info.own);
    }
    QCOMPARE(s.size(5).width, quint16(5));
    QCOMPARE(s.index(), 7u);
    // The unreadable file is named once and nothing stands in for it.
    QCOMPARE(prompt->kinds().count("warning"), 1);
    QVERIFY(prompt->calls.last().text.contains(QStringLiteral("bad.png")));
    QVERIFY(!prompt->kinds().contains("exec"));
    // A single undo removes all three sprites, so the whole file list has to be one undo step.
    editor()->undo();
    QCOMPARE(s.count(), 10);
}

void TstSpriteImageCommands::addIntoEmptyArchive()
{
    QMugenModel::setSetting("show_addsprite_dialog", false);
    // With no sprite there is no current position to insert behind. The new sprites start at index
    // 0 and the second one ends up current.
    QSprites& s = show({});
    prompt->fileLists << QStringList{png("a.png", indexedImage(5, 5, 1)), png("b.png", indexedImage(6, 4, 2))};
    editor()->add();
    QCOMPARE(ids(), QStringLiteral("0,0 0,1"));
    QCOMPARE(s.index(), 1u);
}

void TstSpriteImageCommands::addWithOptions()
{
    QMugenModel::setSetting("show_addsprite_dialog", true);
    QSprites& s = show(range(2));
    prompt->fileLists << QStringList{png("a.png", indexedImage(41, 30, 1)), png("b.png", indexedImage(41, 30, 2))};
    // The function stands in for the user: it runs when the command opens its dialog, and its
    // return value is taken as the dialog's result.
    prompt->dialogs << [](QDialog* dialog) {
        child<QSpinBox>(dialog, "Grp")->setValue(10);
        child<QSpinBox>(dialog, "Img")->setValue(5);
        child<QRadioButton>(dialog, "TenInc")->setChecked(true);
        child<QToolButton>(dialog, "AxisS")->click();
        return int(QDialog::Accepted);
    };
    const int steps = s.undoStack()->count();
    editor()->add();
    // Starting at 5 with steps of ten, the two pictures become 10,5 and 10,15. They go behind the
    // current sprite 1,0 and so push 1,1 to the end.
    QCOMPARE(ids(), QStringLiteral("1,0 10,5 10,15 1,1"));
    for (uint i : {1u, 2u})
        QCOMPARE(QPoint(s.info(i).x, s.info(i).y), QPoint(20, 30));
    QCOMPARE(s.undoStack()->count(), steps + 1);
    editor()->undo();
    QCOMPARE(ids(), QStringLiteral("1,0 1,1"));
}

void TstSpriteImageCommands::addIgnoreUsesDefaults()
{
    QMugenModel::setSetting("show_addsprite_dialog", true);
    show(range(1));
    prompt->fileLists << QStringList{png("a.png", indexedImage(41, 30, 1))};
    // Rejecting this dialog does not cancel the add. The picture still comes in, but the values
    // entered are dropped: group and number are 0,0 and the axis is (0, 0), despite the group of
    // 10 and the click on an axis button.
    prompt->dialogs << [](QDialog* dialog) {
        child<QSpinBox>(dialog, "Grp")->setValue(10);
        child<QToolButton>(dialog, "AxisSL")->click();
        return int(QDialog::Rejected);
    };
    editor()->add();
    QCOMPARE(ids(), QStringLiteral("1,0 0,0"));
    QCOMPARE(QPoint(sprites().info(1).x, sprites().info(1).y), QPoint(0, 0));
}

void TstSpriteImageCommands::addCropModes_data()
{
    QTest::addColumn<int>("cropMode");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("axis");
    // The picture is 20 x 10 with content in the upper left 17 x 8, and the axis button picks the
    // bottom right corner. Cropping before the axis is set gives (17, 8); cropping afterwards
    // keeps (20, 10), the corner of the full picture.
    QTest::newRow("no crop") << 0 << QSize(20, 10) << QPoint(20, 10);
    QTest::newRow("before axis") << 1 << QSize(17, 8) << QPoint(17, 8);
    QTest::newRow("after axis") << 2 << QSize(17, 8) << QPoint(20, 10);
}

void TstSpriteImageCommands::addCropModes()
{
    QFETCH(int, cropMode);
    QFETCH(QSize, size);
    QFETCH(QPoint, axis);
    QMugenModel::setSetting("show_addsprite_dialog", true);
    QSprites& s = show({});
    QImage picture = indexedImage(20, 10, 1);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 20; ++x) {
            // Clears only the three columns on the right and the two rows at the bottom to index
            // 0. Nothing is cut off at the left or the top, so cropping itself gives no reason to
            // shift the axis.
            if (x >= 17 || y >= 8)
                picture.setPixel(x, y, 0);
        }
    }
    prompt->fileLists << QStringList{png("a.png", picture)};
    prompt->dialogs << [cropMode](QDialog* dialog) {
        child<QComboBox>(dialog, "cropImg")->setCurrentIndex(cropMode);
        child<QToolButton>(dialog, "AxisSL")->click();
        return int(QDialog::Accepted);
    };
    editor()->add();
    QCOMPARE(s.count(), 1);
    QCOMPARE(QSize(s.size(0).width, s.size(0).height), size);
    QCOMPARE(QPoint(s.info(0).x, s.info(0).y), axis);
}

void TstSpriteImageCommands::deleteConfirmation_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("count");
    QTest::newRow("asked, no") << true << int(QMessageBox::No) << 3;
    QTest::newRow("asked, yes") << true << int(QMessageBox::Yes) << 2;
    // The queued No must stay unused here: if the command did ask, the sprite would be kept and
    // the count would be 3.
    QTest::newRow("not asked") << false << int(QMessageBox::No) << 2;
}

void TstSpriteImageCommands::deleteConfirmation()
{
    QFETCH(bool, confirm);
    QFETCH(int, answer);
    QFETCH(int, count);
    QMugenModel::setSetting("confirm_delete", confirm);
    // The last of three sprites is current, the case in which a deletion leaves the old index
    // beyond the end. After a deletion index 1 is expected, after a No it stays 2.
    QSprites& s = show(range(3), 1, 2);
    prompt->buttons << QMessageBox::StandardButton(answer);
    editor()->del();
    QCOMPARE(s.count(), count);
    QCOMPARE(prompt->kinds().count("question"), confirm ? 1 : 0);
    // The last sprite went: the new last one is current.
    QCOMPARE(s.index(), uint(count - 1));
}

void TstSpriteImageCommands::duplicate_data()
{
    QTest::addColumn<bool>("copy");
    QTest::newRow("link") << false;
    QTest::newRow("copy") << true;
}

void TstSpriteImageCommands::duplicate()
{
    QFETCH(bool, copy);
    QSprites& s = show(range(5), 1, 3);
    prompt->dialogs << [copy](QDialog* dialog) {
        child<QRadioButton>(dialog, copy ? "DuplImg" : "DuplLink")->setChecked(true);
        return int(QDialog::Accepted);
    };
    editor()->duplicate();
    QCOMPARE(s.count(), 6);
    QCOMPARE(s.index(), 4u);
    const SpriteInfo made = s.info(4), source = s.info(3);
    QCOMPARE(made.group, source.group);
    QCOMPARE(made.number, source.number);
    QCOMPARE(QPoint(made.x, made.y), QPoint(source.x, source.y));
    // A link holds no image of its own and refers to sprite 3 instead, so the link field is
    // checked only in that case. The pixels read through either kind must equal the source's.
    QCOMPARE(made.own, copy);
    if (!copy)
        QCOMPARE(made.link, quint16(3));
    QCOMPARE(spritetest::pixels(s.image(4, -1)), spritetest::pixels(s.image(3, -1)));
}

void TstSpriteImageCommands::deleteGroupInterval()
{
    // The numbers sit on and just beside the limits 10 and 20. Both limits belong to the interval:
    // 10, 15 and 20 go, 9 and 21 stay.
    QSprites& s = show({9, 10, 15, 20, 21}, 5);
    prompt->dialogs << [](QDialog* dialog) {
        child<QRadioButton>(dialog, "Intervall")->setChecked(true);
        child<QSpinBox>(dialog, "Start")->setValue(10);
        child<QSpinBox>(dialog, "End")->setValue(20);
        return int(QDialog::Accepted);
    };
    editor()->delGroup();
    QCOMPARE(ids(), QStringLiteral("5,9 5,21"));
    editor()->undo();
    QCOMPARE(s.count(), 5);
}

void TstSpriteImageCommands::renameGroupKeepsSelection()
{
    QSprites& s = show(range(4), 5, 2);
    prompt->dialogs << [](QDialog* dialog) {
        child<QSpinBox>(dialog, "Grp_2")->setValue(7);
        return int(QDialog::Accepted);
    };
    editor()->renameGroup();
    QCOMPARE(s.index(), 2u);
    QCOMPARE(s.info(2).group, quint16(7));
}

void TstSpriteImageCommands::cropAllIsOneStep()
{
    // Fills the archive itself instead of calling show(), because it needs pictures with an empty
    // border. A border of 2 on each side of 12 x 12 leaves 12 - 2 * 2 = 8.
    QSprites& s = sprites();
    s.setRecordUndo(false);
    for (int k = 0; k < 3; ++k)
        spritetest::addSprite(s, 0, quint16(k), spritetest::patternImage(12, 12, k, 2));
    // Recording has to be on again before cropAll(), or the undo below would have nothing to take
    // back. That one undo must restore all three sprites.
    s.setRecordUndo(true);
    controller()->setCurrentEditor(MainEditor::Sprites);
    editor()->activate(true);
    editor()->cropAll();
    for (uint i = 0; i < 3; ++i)
        QCOMPARE(QSize(s.size(i).width, s.size(i).height), QSize(8, 8));
    editor()->undo();
    for (uint i = 0; i < 3; ++i)
        QCOMPARE(QSize(s.size(i).width, s.size(i).height), QSize(12, 12));
}

void TstSpriteImageCommands::cutAndPaste()
{
    QSprites& s = show(range(5), 1, 2);
    SpriteInfo marked = s.info(2);
    // Values that a narrow or unsigned format on the clipboard would damage: 65535 is the largest
    // 16-bit number, and -300 needs a sign and more than one byte.
    marked.group = 42;
    marked.number = 65535;
    marked.x = -300;
    marked.y = 77;
    marked.flags = 1;
    s.changeInfo(2, marked);
    // Taken before the cut, since afterwards index 2 holds a different sprite.
    const QByteArray pixels = spritetest::pixels(s.image(2, -1));
    editor()->cut();
    QCOMPARE(s.count(), 4);
    QCOMPARE(s.index(), 2u);
    QCOMPARE(s.info(2).number, quint16(3));
    editor()->paste();
    QCOMPARE(s.count(), 5);
    // Paste inserts at the current index and not behind it, unlike add(). The sprite comes back to
    // its old place 2, and number 3, which had moved up, returns to 3.
    QCOMPARE(s.index(), 2u);
    const SpriteInfo back = s.info(2);
    QCOMPARE(back.group, quint16(42));
    QCOMPARE(back.number, quint16(65535));
    QCOMPARE(QPoint(back.x, back.y), QPoint(-300, 77));
    QCOMPARE(back.flags, quint16(1));
    QCOMPARE(spritetest::pixels(s.image(2, -1)), pixels);
    QCOMPARE(s.info(3).number, quint16(3));
}

void TstSpriteImageCommands::findSprite_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("regExp");
    QTest::addColumn<bool>("backward");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("found");
    // The archive: 9000,0  5,1  7,10  5,2  9000,5  20,3
    QTest::newRow("exact") << "9000,0" << false << false << -1 << 0;
    QTest::newRow("group alone is no match") << "9000" << false << false << -1 << -1;
    QTest::newRow("regexp group") << "^5," << true << false << 1 << 3;
    // The search starts behind sprite 0, which would match itself. 5,1 contains no 0, so 7,10 at
    // index 2 is the first hit.
    QTest::newRow("regexp digit") << "0" << true << false << 0 << 2;
    // The start sprite is skipped and the search does not wrap round, so the only match, at the
    // start itself, gives -1.
    QTest::newRow("start not tried") << "5,1" << false << false << 1 << -1;
    QTest::newRow("backward") << "^5," << true << true << 4 << 3;
    QTest::newRow("backward to 0") << "^9000" << true << true << 4 << 0;
    QTest::newRow("fixed is not a pattern") << "5.1" << false << false << -1 << -1;
    // An invalid pattern counts as no match and returns -1.
    QTest::newRow("broken regexp") << "(" << true << false << -1 << -1;
}

void TstSpriteImageCommands::findSprite()
{
    QFETCH(QString, text);
    QFETCH(bool, regExp);
    QFETCH(bool, backward);
    QFETCH(int, start);
    QFETCH(int, found);
    QSprites& s = sprites();
    s.setRecordUndo(false);
    const QList<QPair<quint16, quint16>> table{{9000, 0}, {5, 1}, {7, 10}, {5, 2}, {9000, 5}, {20, 3}};
    for (const auto& id : table)
        spritetest::addSprite(s, id.first, id.second, indexedImage(4, 4, 1));
    Options options{{QQuickFindRegExp, regExp}, {QQuickFindBackward, backward}};
    QCOMPARE(QSpritesEditor::findSprite(s, start, text, options), found);
}

void TstSpriteImageCommands::findCircular_data()
{
    QTest::addColumn<int>("target");
    QTest::addColumn<bool>("circular");
    QTest::addColumn<bool>("backward");
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("box");
    // Sprite 4 of ten is current and the search runs forward, so target 1 can be reached only by
    // wrapping round. Without that the selection stays at 4 and the message box appears.
    QTest::newRow("behind, not circular") << 1 << false << false << 4 << true;
    QTest::newRow("behind, circular") << 1 << true << false << 1 << false;
    QTest::newRow("first, circular") << 0 << true << false << 0 << false;
    QTest::newRow("last, backward circular") << 9 << true << true << 9 << false;
    // The circular search comes back to the sprite it started from and accepts it as a find, so no
    // message appears.
    QTest::newRow("only the current one") << 4 << true << false << 4 << false;
    QTest::newRow("nothing") << -1 << true << false << 4 << true;
}

void TstSpriteImageCommands::findCircular()
{
    QFETCH(int, target);
    QFETCH(bool, circular);
    QFETCH(bool, backward);
    QFETCH(int, selected);
    QFETCH(bool, box);
    QList<quint16> numbers = range(10);
    QSprites& s = show(numbers, 1, 4);
    // A target of -1 leaves every sprite in group 1, so "^300," has nothing to find.
    if (target >= 0) {
        SpriteInfo info = s.info(uint(target));
        info.group = 300;
        s.changeInfo(uint(target), info);
    }
    editor()->find(QStringLiteral("^300,"), Options{{QQuickFindRegExp, true}, {QQuickFindCircular, circular},
                                                    {QQuickFindBackward, backward}});
    QCOMPARE(int(s.index()), selected);
    QCOMPARE(prompt->kinds().contains("information"), box);
    if (box)
        QCOMPARE(prompt->calls.last().text, QStringLiteral("No sprite found!"));
}

void TstSpriteImageCommands::replacementForms_data()
{
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("number");
    // Each row starts from the pair 5,8. A part missing from the replacement keeps its old value:
    // "12" gives 12,8 and ",3" gives 5,3.
    QTest::newRow("group") << "12" << true << 12 << 8;
    QTest::newRow("number") << ",3" << true << 5 << 3;
    QTest::newRow("both with space") << "12, 3" << true << 12 << 3;
    QTest::newRow("three parts") << "12,3,4" << false << 5 << 8;
    QTest::newRow("letter") << "a3" << false << 5 << 8;
    QTest::newRow("six digits") << "123456" << false << 5 << 8;
    // Five digits are accepted even beyond the 16-bit range, and only the low 16 bits are kept:
    // 70000 - 65536 = 4464. Six digits are refused outright.
    QTest::newRow("low 16 bits") << "70000" << true << 4464 << 8;
    QTest::newRow("empty") << "" << true << 5 << 8;
    // Guards the end of the check: a regular expression that ends in $ would accept one line end
    // after the digits.
    QTest::newRow("trailing line end") << "12\n" << false << 5 << 8;
}

void TstSpriteImageCommands::replacementForms()
{
    QFETCH(QString, replacement);
    QFETCH(bool, valid);
    QFETCH(int, group);
    QFETCH(int, number);
    quint16 g = 5, n = 8;
    QCOMPARE(QSpritesEditor::applyReplacement(replacement, g, n), valid);
    // A refused replacement must leave both values untouched, so these checks apply to the invalid
    // rows as well.
    QCOMPARE(int(g), group);
    QCOMPARE(int(n), number);
}

void TstSpriteImageCommands::replaceAllIsOneStep()
{
    QSprites& s = show({0, 1, 2}, 5);
    SpriteInfo other = s.info(1);
    // Group 15 contains a 5 but does not start with one, so "^5," must pass it over.
    other.group = 15;
    s.changeInfo(1, other);
    editor()->replace(QStringLiteral("^5,"), QStringLiteral("6"), Options{{QQuickFindRegExp, true}}, true);
    QCOMPARE(ids(), QStringLiteral("6,0 15,1 6,2"));
    QVERIFY(prompt->calls.isEmpty());
    // Takes back both replacements at once but not the earlier changeInfo(), which is why 15,1 is
    // still there afterwards.
    editor()->undo();
    QCOMPARE(ids(), QStringLiteral("5,0 15,1 5,2"));
}

void TstSpriteImageCommands::replaceOneMovesOn()
{
    QSprites& s = show({0, 3, 0}, 5, 0);
    // The current sprite matches, so it becomes 5,1, and the selection moves on past 5,3 to the
    // next match at index 2, which is left unchanged.
    editor()->replace(QStringLiteral("5,0"), QStringLiteral(",1"), Options(), false);
    QCOMPARE(ids(), QStringLiteral("5,1 5,3 5,0"));
    QCOMPARE(s.index(), 2u);
    // The current sprite does not match: nothing changes, the next match is selected.
    editor()->definePos(1);
    editor()->replace(QStringLiteral("5,0"), QStringLiteral("9"), Options(), false);
    QCOMPARE(ids(), QStringLiteral("5,1 5,3 5,0"));
    QCOMPARE(s.index(), 2u);
}

void TstSpriteImageCommands::saveImageNames_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("range");
    QTest::addColumn<QStringList>("written");
    QTest::addColumn<bool>("twice");  // sprite 7,1 a second time
    // The current sprite alone is saved under the chosen name as it stands. The other ranges put
    // "_group-number" before the extension, which begins at the last dot: "a.b.png" becomes
    // "a.b_200-0.png".
    QTest::newRow("current") << "walk.png" << "cur" << QStringList{"walk.png"} << false;
    QTest::newRow("group interval") << "kfm.png" << "grp"
                                    << QStringList{"kfm_200-0.png", "kfm_200-1.png", "kfm_200-2.png"} << false;
    QTest::newRow("two dots") << "a.b.png" << "all"
                              << QStringList{"a.b_200-0.png", "a.b_200-1.png", "a.b_200-2.png", "a.b_200-5.png",
                                             "a.b_7-1.png"} << false;
    // Two sprites with the same group and number would write to one file, so the second one gets
    // "_2" added to its name.
    QTest::newRow("one group and number twice") << "kfm.png" << "all"
                                                << QStringList{"kfm_200-0.png", "kfm_200-1.png", "kfm_200-2.png",
                                                               "kfm_200-5.png", "kfm_7-1.png", "kfm_7-1_2.png"}
                                                << true;
}

void TstSpriteImageCommands::saveImageNames()
{
    QFETCH(QString, chosen);
    QFETCH(QString, range);
    QFETCH(QStringList, written);
    QFETCH(bool, twice);
    QSprites& s = show({0, 1, 2, 5}, 200);
    spritetest::addSprite(s, 7, 1, indexedImage(3, 3, 1));
    if (twice)
        spritetest::addSprite(s, 7, 1, indexedImage(4, 2, 1));
    // Sprites of group 7 were added after show() had activated the editor, so its range is brought
    // up to date by hand before saving.
    editor()->updateSelRange();
    QTemporaryDir out;
    prompt->dialogs << [range](QDialog* dialog) {
        child<QRadioButton>(dialog, range.toLatin1().constData())->setChecked(true);
        // The group and the interval are filled in for every row but count only for "grp". There 0
        // to 2 leaves out number 5, while the rows for "all" still expect it.
        child<QSpinBox>(dialog, "grpNum")->setValue(200);
        child<QCheckBox>(dialog, "interval")->setChecked(true);
        child<QSpinBox>(dialog, "start")->setValue(0);
        child<QSpinBox>(dialog, "end")->setValue(2);
        return int(QDialog::Accepted);
    };
    prompt->fileNames << out.filePath(chosen);
    editor()->saveImg();
    QStringList found = QDir(out.path()).entryList(QDir::Files, QDir::Name);
    std::sort(written.begin(), written.end());
    QCOMPARE(found, written);
    QVERIFY(!prompt->kinds().contains("critical"));
    QVERIFY(!loadImageFile(out.filePath(written.first())).isNull());
}

void TstSpriteImageCommands::saveAligned()
{
    QSprites& s = sprites();
    s.setRecordUndo(false);
    s.addPalette(spritetest::palette(1).bytes(), false, 1, 1);
    // The common canvas must hold both sprites with their axes on one point. To the left it needs
    // max(20, 10) = 20, to the right max(40 - 20, 100 - 10) = 90, above max(50, 60) = 60 and below
    // nothing, which gives 110 x 60 with the axis at (20, 60).
    spritetest::addSprite(s, 0, 0, indexedImage(40, 50, 1), 0, 20, 50);
    spritetest::addSprite(s, 0, 1, indexedImage(100, 20, 2), 0, 10, 60);
    s.setRecordUndo(true);
    controller()->setCurrentEditor(MainEditor::Sprites);
    editor()->activate(true);
    QTemporaryDir out;
    prompt->dialogs << [](QDialog* dialog) {
        child<QRadioButton>(dialog, "all")->setChecked(true);
        return int(QDialog::Accepted);
    };
    prompt->fileNames << out.filePath("kfm.png");
    // Answers the question whether to write the axis to a file, which puts axis.txt beside the
    // pictures.
    prompt->buttons << QMessageBox::Yes;
    editor()->saveImgAlign();
    for (const char* name : {"kfm_0-0.png", "kfm_0-1.png"}) {
        const QImage written = loadImageFile(out.filePath(QLatin1String(name)));
        QCOMPARE(written.size(), QSize(110, 60));
    }
    // Sprite 1's top-left corner lands at (20 - 10, 60 - 60).
    const QImage second = loadImageFile(out.filePath("kfm_0-1.png"));
    // pixelIndex() works only on pictures with a palette, so this also relies on the saved file
    // still being indexed.
    QCOMPARE(second.pixelIndex(10, 0), indexedImage(100, 20, 2).pixelIndex(0, 0));
    QCOMPARE(prompt->calls.last().text,
             QStringLiteral("The axis is X: 20, Y: 60. Do you want to save this information to a file?"));
    QFile axis(out.filePath("axis.txt"));
    QVERIFY(axis.open(QIODevice::ReadOnly));
    QCOMPARE(axis.readAll(), QByteArray("X axis: 20\r\nY axis: 60"));
}

void TstSpriteImageCommands::saveFailureIsReported()
{
    show(range(2));
    prompt->dialogs << [](QDialog* dialog) {
        child<QRadioButton>(dialog, "all")->setChecked(true);
        return int(QDialog::Accepted);
    };
    // The parent folder does not exist, so every write fails. Both file names must appear in one
    // message instead of one message per sprite.
    prompt->fileNames << files.filePath("missing/folder/x.png");
    editor()->saveImg();
    QCOMPARE(prompt->kinds().count("critical"), 1);
    QVERIFY(prompt->calls.last().text.contains(QStringLiteral("x_1-0.png")));
    QVERIFY(prompt->calls.last().text.contains(QStringLiteral("x_1-1.png")));
}

void TstSpriteImageCommands::paletteQuestion_data()
{
    QTest::addColumn<bool>("samePalette");
    QTest::addColumn<bool>("trueColour");
    QTest::addColumn<bool>("asked");
    QTest::newRow("same colours") << true << false << false;
    QTest::newRow("other colours") << false << false << true;
    QTest::newRow("true colour") << false << true << true;
}

void TstSpriteImageCommands::paletteQuestion()
{
    QFETCH(bool, samePalette);
    QFETCH(bool, trueColour);
    QFETCH(bool, asked);
    int questions = 0;
    SpritePaletteChoice preset;
    // Starts from the services already in place and changes only the palette handler, so the other
    // prompts keep working as before.
    QInterface::Services services = QInterface::services();
    services.paletteChoice = [&](QWidget*, SpritePaletteChoice* choice) {
        ++questions;
        // Copies what the editor proposes before the answer overwrites the mode. The expected
        // proposal 1,1 is the pair show() passed to addPalette().
        preset = *choice;
        choice->mode = 0;
        return true;
    };
    QInterface::setServices(services);
    QSprites& s = show(range(2));
    QImage picture = indexedImage(9, 9, 4);
    // Swaps only the colour table and leaves the pixel indexes alone. With the same colours as the
    // archive's palette there is nothing to ask.
    if (samePalette)
        picture.setColorTable(QRGBPalette::colorTable(spritetest::palette(1)));
    // Format_RGB32 carries no colour table, so there is no palette to compare and the question has
    // to come.
    if (trueColour)
        picture = picture.convertToFormat(QImage::Format_RGB32);
    prompt->fileNames << png("new.png", picture);
    editor()->openImg();
    QCOMPARE(questions, asked ? 1 : 0);
    if (asked)
        QCOMPARE(QPoint(preset.group, preset.number), QPoint(1, 1));
    // The new picture is 9 wide and the sprite it replaces is 10 wide, so the width shows whether
    // the replacement, and later its undo, took effect.
    QCOMPARE(s.size(s.index()).width, quint16(9));
    editor()->undo();
    QCOMPARE(s.size(s.index()).width, quint16(10));
}

void TstSpriteImageCommands::setSpriteIntoEmptyArchive()
{
    QSprites& s = show({});
    QImage picture = indexedImage(12, 6, 1);
    // There is no current sprite to replace, so the picture is added as the first one; undo must
    // leave the archive empty again.
    editor()->setSprite(picture);
    QCOMPARE(s.count(), 1);
    QCOMPARE(s.size(0).width, quint16(12));
    editor()->undo();
    QCOMPARE(s.count(), 0);
}

// Supplies main() with the application object that the window and the dialogs need, and runs the
// private slots of the class as tests.
QTEST_MAIN(TstSpriteImageCommands)
#include "tst_spriteimagecommands.moc"
