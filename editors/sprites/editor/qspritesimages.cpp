// The sprite editor's image files: the current sprite's image replaced from a
// file or by any picture with the palette question, and sprites saved as
// image files, each in its own size or all aligned on one common axis.

#include "core/base/helpers.h"
#include "core/base/qprogress.h"
#include "core/base/qprompt.h"
#include "core/base/qtranslationunit.h"
#include "core/base/savefile.h"
#include "interface/bases/qinterfaceextraeditor.h"
#include "interface/editorcontext.h"
#include "interface/qinterface.h"
#include "project/qproject.h"
#include "editors/sprites/dialogs/groups/saveitem.h"
#include "editors/sprites/editor/qspriteseditor.h"
#include "sprites/codecs/imagefiles.h"
#include "sprites/palettes/qrgba.h"
#include "sprites/qsprites.h"

#include <QDir>
#include <QFileInfo>
#include <QMainWindow>

namespace {
using editorcontext::mainWindow;
using editorcontext::text;

// True when the image's colour table shows the 256 colours of the palette.
// Only the colour channels count: the archive keeps entry 0 transparent,
// which an image file's table does not say.
bool sameColours(const QImage& image, const uchar* palette)
{
    // A missing palette, a picture that is not indexed, or a table shorter than 256 entries counts
    // as different. A 16-colour image therefore leads changeSprite to the palette question even if
    // its 16 colours match.
    const QVector<QRgb> table = image.colorTable();
    if (!palette || image.format() != QImage::Format_Indexed8 || table.size() < 256)
        return false;
    const QRGBA* entries = reinterpret_cast<const QRGBA*>(palette);
    for (int k = 0; k < 256; ++k) {
        if (entries[k] != QRGB(uchar(qRed(table[k])), uchar(qGreen(table[k])), uchar(qBlue(table[k]))))
            return false;
    }
    return true;
}

// <folder>/<name>_<stem>.<suffix> for the chosen <folder>/<name>.<suffix>.
QString numberedName(const QString& chosen, const QString& stem)
{
    // The dot counts as a suffix only after the last slash. With the stem "s", "/out/pic.png"
    // becomes "/out/pic_s.png", while "/a.b/pic" has its dot in the folder and becomes
    // "/a.b/pic_s". A name with neither gives -1 for both and is taken as having no suffix.
    const int slash = int(chosen.lastIndexOf(QLatin1Char('/')));
    const int dot = int(chosen.lastIndexOf(QLatin1Char('.')));
    const bool hasSuffix = dot > slash;
    const QString named = (hasSuffix ? chosen.left(dot) : chosen) + QLatin1Char('_') + stem;
    return hasSuffix ? named + QLatin1Char('.') + chosen.mid(dot + 1) : named;
}

void reportUnwritten(uint titleId, const QStringList& files)
{
    // An empty list shows nothing, so the caller can report without testing first.
    if (!files.isEmpty())
        QPrompt::critical(mainWindow(), text(titleId),
                          QSpritesEditor::tr("Could not write %1").arg(files.join(QLatin1Char('\n'))));
}
}  // namespace

void QSpritesEditor::openImg()
{
    if (!hasCurrentSprite())
        return;
    const QString file = QPrompt::getOpenFileName(mainWindow(), text(UiText::SpriteChangeImage),
                                                  startDir(), imageFilter());
    if (file.isEmpty())
        return;
    makeCurrent();
    // The folder is remembered before the file is read, so it is kept even when loading fails.
    m_project->setPath(QStringLiteral("spr_path"), QFileInfo(file).absolutePath());
    bool cutShort = false;
    QString refusal;
    QImage picture = m_sprites->loadImage(file, &cutShort, &refusal);
    if (picture.isNull()) {
        // One message for three kinds of failure: a file that was cut short goes first, then the
        // loader's own refusal text, and the general message only when the loader gave no reason.
        QPrompt::critical(mainWindow(), text(UiText::SpriteChangeImage),
                          cutShort             ? cutShortPcxMessage({file})
                          : refusal.isEmpty() ? tr("Could not read %1").arg(QDir::toNativeSeparators(file))
                                              : refusal);
        return;
    }
    changeSprite(picture);
    // The index has not moved, so definePos takes its direct path and refreshes the panel and the
    // canvas with the new image.
    definePos(int(m_sprites->index()));
}

// Shared by openImg and setSprite. The choice starts out as the current palette's group and
// number, and the user is asked only when the image's colours differ from that palette. Declining
// does not cancel the change: the image is then stored with the choice as it started.
void QSpritesEditor::changeSprite(QImage& image)
{
    if (!hasCurrentSprite())
        return;
    SpritePaletteChoice choice;
    currentPaletteId(choice.group, choice.number);
    const bool same = sameColours(image, m_sprites->paletteData(m_sprites->currentPalette()));
    if (!same) {
        // The question works on a copy, so values edited in a dialog that is then declined do not
        // reach the choice.
        SpritePaletteChoice asked = choice;
        const auto& question = QInterface::services().paletteChoice;
        if (question && question(mainWindow(), &asked))
            choice = asked;
    }
    m_sprites->changeImage(m_sprites->index(), image, choice.mode, choice.reversed, choice.group, choice.number);
    // Only a picture with other colours can have affected the palettes, so the palettes editor is
    // left alone when they were the same.
    if (!same)
        invokeIfOffered(QInterface::instance()->extraEditor(SideEditor::Palettes), "updateSelRange()");
}

void QSpritesEditor::saveImg()
{
    saveImages(false);
}

void QSpritesEditor::saveImgAlign()
{
    saveImages(true);
}

// Does the work of saveImg and saveImgAlign. The user first picks the range and then the file
// name; cancelling either one writes nothing. Files that fail are collected and reported together
// at the end, so one failure does not stop the rest.
void QSpritesEditor::saveImages(bool aligned)
{
    if (!hasCurrentSprite())
        return;
    makeCurrent();
    const uint current = m_sprites->index();
    SaveItem dialog(mainWindow(), m_sprites->info(current).group);
    if (QPrompt::exec(&dialog) != QDialog::Accepted)
        return;
    const uint titleId = aligned ? 78 : 77;
    const QString file =
        getSaveFileName(mainWindow(), text(titleId), startDir(),
                        QStringLiteral("Portable Network Graphic (*.png);;Personal Computer eXchange (*.pcx);;"
                                       "Bitmap (*.bmp)"));
    if (file.isEmpty())
        return;
    const QString folder = QFileInfo(file).absolutePath();
    m_project->setPath(QStringLiteral("spr_path"), folder);

    // Every aligned file of one archive gets the same canvas, whatever the range.
    QPoint leftTop, rightBottom;
    // Measured once, before the first file, because the exports, the axis question and axis.txt
    // all have to use the same corners. Without alignment the points stay at 0,0 and are not read.
    if (aligned)
        m_sprites->axisBounds(leftTop, rightBottom);
    const auto write = [&](uint i, const QString& name, int palette) {
        return aligned ? m_sprites->exportImage(i, name, leftTop.x(), leftTop.y(), rightBottom.x(), rightBottom.y(),
                                                palette)
                       : m_sprites->saveImage(i, name, palette);
    };

    QStringList unwritten;
    const SaveItemValues range = dialog.values();
    // A single sprite goes to exactly the chosen file name and uses the palette now current. The
    // other ranges build a name for each sprite and pass -1 instead of a palette index.
    if (range.range == SaveItemValues::Current) {
        if (!write(current, file, int(m_sprites->currentPalette())))
            unwritten << QDir::toNativeSeparators(file);
    } else {
        QInterface* controller = QInterface::instance();
        QProgress progress(controller->mainWindow(), tr("Saving images..."), controller->taskbar());
        progress.setRange(0, m_sprites->count());
        progress.setValue(0);
        // Taken once and read by sprite index, so the list needs one stem for each sprite in the
        // archive, not just for those in the range.
        const QStringList stems = m_sprites->imageStems();
        for (int i = 0; i < m_sprites->count(); ++i) {
            const SpriteInfo info = m_sprites->info(uint(i));
            // Outside All, the group must match, and with an interval the number must too, both
            // ends included: 0 to 3 takes 0, 1, 2 and 3. A start above the end takes nothing.
            const bool taken = range.range == SaveItemValues::All
                               || (info.group == range.group
                                   && (!range.interval || (range.start <= info.number && info.number <= range.end)));
            if (!taken)
                continue;
            const QString name = numberedName(file, stems.at(i));
            if (!write(uint(i), name, -1))
                unwritten << QDir::toNativeSeparators(name);
            // The bar counts positions in the archive, not files written: after the sprite at
            // index 4 it stands at 5, and skipped sprites do not move it. A false result ends the
            // loop, but files already written stay and the steps below still run.
            if (!progress.setValue(i + 1))
                break;
        }
    }

    if (aligned
        && QPrompt::question(mainWindow(), tr("Perfect axis"),
                             tr("The axis is X: %1, Y: %2. Do you want to save this information to a file?")
                                 .arg(leftTop.x())
                                 .arg(leftTop.y()),
                             QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               == QMessageBox::Yes) {
        const QString axisFile = folder + QStringLiteral("/axis.txt");
        const QByteArray content =
            QStringLiteral("X axis: %1\r\nY axis: %2").arg(leftTop.x()).arg(leftTop.y()).toLatin1();
        // The write counts as done only if every byte was accepted; otherwise axis.txt joins the
        // list of unwritten files.
        if (!writeSaveFile(axisFile, [&](QIODevice& out) { return out.write(content) == content.size(); }))
            unwritten << QDir::toNativeSeparators(axisFile);
    }
    reportUnwritten(titleId, unwritten);
}
