// The commands of the image editor window: files, undo, zoom, image,
// layers and palette.
#include "editors/sprites/imagewindow/imgedit.h"

#include "core/base/helpers.h"
#include "core/base/qmugenmodel.h"
#include "core/base/qprogress.h"
#include "core/base/qprompt.h"
#include "interface/actions/qaction2.h"
#include "interface/qinterface.h"
#include "editors/sprites/paleditor/paleditor.h"
#include "imageeditor/dialogs/imginfodlg.h"
#include "imageeditor/dialogs/imgresizedlg.h"
#include "imageeditor/dialogs/rotimgdlg.h"
#include "imageeditor/layers/qimagelayer.h"
#include "imageeditor/panels/imgeditpalette.h"
#include "imageeditor/view/qimagerender.h"
#include "media/render/qrenderwidget.h"
#include "media/widgets/qpalettewidget.h"
#include "sprites/codecs/imagefiles.h"
#include "sprites/imaging/imagetransforms.h"
#include "sprites/palettes/qrgbpalette.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QUndoStack>

namespace {

// palOpen stores the folder of the chosen file under this key, and both palOpen and palSave start
// their file dialogs there. palSave leaves the stored folder alone.
const char* const PalettePathKey = "pal_path";

const QString ImageSaveFilter =
    QStringLiteral("Portable Network Graphic (*.png);;Personal Computer eXchange (*.pcx);;Bitmap (*.bmp)");

// Hue, lightness and alpha run from 0 to 1 and the saturation is full. A hue of 1.0 comes round to
// the same red as 0.0.
QRGBA hslEntry(double hue, double lightness, double alpha)
{
    QColor colour;
    colour.setHslF(float(hue), 1.0f, float(lightness), float(alpha));
    return QRGBA(colour);
}

// Translucent hues, 14 rows of opaque hues from dark to light, a grey ramp.
QRGBPal defaultPalette()
{
    // The loops below write indexes 1 to 255 between them, so index 0 keeps the transparent black
    // of the clearing loop.
    QRGBPal table;
    for (QRGBA& entry : table.entries)
        entry = QRGBA(0, 0, 0, 0);
    for (int i = 1; i < 16; ++i)
        table[i] = hslEntry(i / 15.0, 0.5, 0.4);
    // Rows 1 to 14 fill indexes 16 to 239. Lightness goes from 1/15 to 14/15, so no row turns pure
    // black or white.
    for (int r = 1; r < 15; ++r)
        for (int k = 0; k < 16; ++k)
            table[16 * r + k] = hslEntry((k + 1) / 16.0, r / 15.0, 1.0);
    // The ramp is written from the end backwards: k = 0 puts black at index 255, and k = 15 puts
    // the lightest grey, 225, at index 240.
    for (int k = 0; k < 16; ++k)
        table[255 - k] = QRGBA(uchar(15 * k), uchar(15 * k), uchar(15 * k), 255);
    return table;
}

}  // namespace

// ---- Files ------------------------------------------------------------------

namespace {

// Everything but Format_Indexed8 counts as RGBA, whatever its depth, so budget checks take such
// pictures at the RGBA size.
int canvasFormat(QImage::Format format)
{
    return format == QImage::Format_Indexed8 ? QImageCanvas::Indexed : QImageCanvas::RGBA;
}

// The two sizes with as many digits as show them apart (1.00 GiB against
// 1.00 GiB tells nothing).
QStringList distinctDataSizes(qint64 first, qint64 second)
{
    // The C locale keeps the decimal point the same whatever language the user has.
    const QLocale locale = QLocale::c();
    // Example: 1073741824 and 1078741824 bytes both read 1.00 GiB with two digits, so the loop
    // goes on and returns 1.000 GiB and 1.005 GiB. Equal amounts return in the first round, since
    // no number of digits could part them.
    for (int precision = 2; precision < 10; ++precision) {
        const QString a = locale.formattedDataSize(first, precision);
        const QString b = locale.formattedDataSize(second, precision);
        if (a != b || first == second)
            return {a, b};
    }
    // Reached when two different amounts still look alike with nine digits; plain byte counts do
    // differ.
    return {QObject::tr("%1 bytes").arg(first), QObject::tr("%1 bytes").arg(second)};
}

// An EPX or hq filter over more source pixels than this shows its progress.
const qint64 ProgressPixels = 4000000;

} // namespace

bool ImgEdit::fitsBudget(const QSize& size, int format, int layers, bool keepsUndo, qint64 workBytes)
{
    // The copies already on the undo stack count in full when the command keeps them. fileNew
    // passes false and so is measured by the new picture alone.
    const qint64 needed = QImageCanvas::bytesNeeded(size, format, layers) + (keepsUndo ? canvas()->undoBytes() : 0)
                          + workBytes;
    // A need of exactly the budget still passes. The callers must return on false without touching
    // the canvas, because the warning says that nothing was changed.
    if (needed <= QImageCanvas::memoryBudget())
        return true;
    const QStringList sizes = distinctDataSizes(needed, QImageCanvas::memoryBudget());
    const QString layerCount = layers == 1 ? tr("1 layer") : tr("%1 layers").arg(layers);
    QPrompt::warning(this, tr("Image editor"),
                     tr("An image of %1 x %2 pixels with %3 would need %4 with its undo copies and working images; "
                        "the image editor holds at most %5. Nothing was changed.")
                         .arg(size.width())
                         .arg(size.height())
                         .arg(layerCount, sizes[0], sizes[1]));
    return false;
}

// A null result has already been reported here, so callers just return. The merge commands pass
// name to receive the name for the merged layer.
QImage ImgEdit::flattenedPicture(QString* name)
{
    QImage picture = canvas()->flatten(name);
    if (picture.isNull())
        QPrompt::warning(this, tr("Image editor"),
                         tr("There is not enough memory for the flattened picture. Nothing was changed."));
    return picture;
}

void ImgEdit::reportOutcome(QImageCanvas::Outcome outcome)
{
    // Any other outcome ends without a message, so a command that did not run out of memory stays
    // silent here.
    if (outcome == QImageCanvas::Outcome::OutOfMemory)
        QPrompt::warning(this, tr("Image editor"),
                         tr("There is not enough memory for the new picture. Nothing was changed."));
}

QImageCanvas::Outcome ImgEdit::withProgress(int mode, const QString& title,
                                            const std::function<QImageCanvas::Outcome(const TransformProgress&)>& command)
{
    // The work grows with the layers, so they count too: 1000 x 1000 pixels in five layers make
    // 5000000, which is over the limit. The cast comes first so that the product is formed in 64
    // bits and cannot overflow an int.
    const qint64 pixels = qint64(canvas()->width()) * canvas()->height() * canvas()->layers()->count();
    // Small pictures and the modes that do not magnify first run with an empty callback and no
    // dialog. Exactly ProgressPixels still counts as small.
    if (!magnifiesFirst(mode) || pixels <= ProgressPixels)
        return command(TransformProgress());
    // Without a controller the dialog still works, just without a taskbar to report to.
    QInterface* controller = QInterface::instance();
    QProgress progress(this, title, controller ? controller->taskbar() : nullptr);
    // The callback holds a reference to the local dialog. That holds because command runs to its
    // end before this method returns; the callback must not be kept for later.
    return command([&progress](qint64 done, qint64 total) {
        bool goOn = true;
        // Progress is passed on in thousandths, so large pixel totals fit into uint: 1500000 of
        // 6000000 gives 250. qMax avoids a division by zero for an empty total. onProgress can
        // clear goOn, and the returned value tells the transform whether to continue.
        progress.onProgress(uint(done * 1000 / qMax<qint64>(total, 1)), 1000, goOn);
        return goOn;
    });
}

void ImgEdit::fileNew()
{
    ImgInfoDlg dialog(this, 0, 320, 240);
    if (QPrompt::exec(&dialog) != QDialog::Accepted)
        return;
    const ImgInfoDlg::Info info = dialog.imageInfo();
    // Checked before newImage, so a refused size leaves the present picture as it is.
    if (!fitsBudget(QSize(info.width, info.height), canvasFormat(info.format), 1, false))
        return;
    newImage(info.width, info.height, info.format);
}

void ImgEdit::fileOpen()
{
    const QString filter = actions.texts()->text(UiText::AllSupported)
                           + QStringLiteral(" (*.pcx *.png *.bmp);;Personal Computer eXchange (*.pcx);;"
                                            "Portable Network Graphic (*.png);;Bitmap (*.bmp)");
    const QString file = QPrompt::getOpenFileName(this, QString(), QString(), filter);
    if (file.isEmpty()) {
        fileName.clear();
        return;
    }
    bool cutShort = false;
    QString refusal;
    const QImage image = loadImageFile(file, &cutShort, &refusal);
    if (image.isNull()) {
        // The most exact message wins: first the one for a PCX file that ends too early, then the
        // loader's own refusal, then the general text.
        QPrompt::warning(this, tr("Open image"),
                         cutShort             ? cutShortPcxMessage({file})
                         : refusal.isEmpty() ? tr("The image %1 could not be read.").arg(QDir::toNativeSeparators(file))
                                             : refusal);
        return;
    }
    // The name changes after a good read, so a file that cannot be read leaves both the old
    // picture and its name. baseName stops at the first dot: hero.v2.png gives a layer called
    // hero.
    fileName = file;
    setImage(image, QFileInfo(file).baseName());
}

bool ImgEdit::writePicture(const QString& file)
{
    const QImage picture = flattenedPicture();
    // flattenedPicture has already shown its warning, so no second message follows.
    if (picture.isNull())
        return false;
    if (saveImageFile(file, picture)) {
        // The stack is marked clean after a successful write; a failed one leaves the changes
        // counted as unsaved. The file gets the flattened picture, while the layers in the window
        // stay as they are.
        canvas()->undoStack()->setClean();
        return true;
    }
    QPrompt::critical(this, tr("Save image"),
                      tr("The image %1 could not be written.").arg(QDir::toNativeSeparators(file)));
    return false;
}

void ImgEdit::fileSave()
{
    // A file that was removed since it was opened or saved is treated like a missing name, so the
    // user chooses the place again.
    if (fileName.isEmpty() || !QFile::exists(fileName)) {
        fileSaveAs();
        return;
    }
    writePicture(fileName);
}

void ImgEdit::fileSaveAs()
{
    const QString file = getSaveFileName(this, QString(), QString(), ImageSaveFilter);
    if (file.isEmpty())
        return;
    // A failed write keeps the name of the file the picture last went to.
    if (writePicture(file))
        fileName = file;
}

void ImgEdit::fileSaveSpr()
{
    QImage picture = flattenedPicture();
    if (picture.isNull())
        return;
    // The signal carries a reference to this local picture, so a receiver must take what it needs
    // while the signal is being delivered.
    emit setSprite(picture);
    canvas()->undoStack()->setClean();
}

// ---- Edit and view ------------------------------------------------------------

void ImgEdit::editUndo()
{
    // The undo can take away the current layer, so keepCurrentLayer has to follow it, and the view
    // is refreshed last, when a valid layer is current again. editRedo keeps the same order.
    canvas()->undoStack()->undo();
    keepCurrentLayer();
    view->layerChanged();
}

void ImgEdit::editRedo()
{
    canvas()->undoStack()->redo();
    keepCurrentLayer();
    view->layerChanged();
}

void ImgEdit::viewOrig(bool on)
{
    view->setPanes(on, true);
}

void ImgEdit::viewZoomActual()
{
    canvas()->setZoom(1.0);
}

void ImgEdit::viewZoomOut()
{
    // Halving here and doubling in viewZoomIn undo each other: 1.0 goes to 0.5 and back to 1.0.
    canvas()->setZoom(canvas()->zoom() * 0.5);
}

void ImgEdit::viewZoomIn()
{
    canvas()->setZoom(canvas()->zoom() * 2);
}

// ---- Image ------------------------------------------------------------------

void ImgEdit::imgProps()
{
    QImageCanvas* doc = canvas();
    ImgInfoDlg dialog(this, doc->format(), doc->width(), doc->height());
    if (QPrompt::exec(&dialog) != QDialog::Accepted)
        return;
    const ImgInfoDlg::Info info = dialog.imageInfo();
    // The check covers all layers at the new size and format, since setProperties changes both in
    // one call.
    if (!fitsBudget(QSize(info.width, info.height), canvasFormat(info.format), doc->layers()->count(), true))
        return;
    reportOutcome(doc->setProperties(canvasFormat(info.format), QSize(info.width, info.height)));
}

void ImgEdit::imgSize()
{
    ImgResizeDlg dialog(this, canvas()->width(), canvas()->height());
    if (QPrompt::exec(&dialog) != QDialog::Accepted)
        return;
    const ImgResizeDlg::Size size = dialog.imageSize();
    const QSize target(size.width, size.height);
    const int bytesPerPixel = canvas()->format() == QImageCanvas::Indexed ? 1 : 4;
    // Besides the resized layers and the undo copies, the filter's own working images count, and
    // these depend on the source size, the target size and the filter.
    if (!fitsBudget(target, canvas()->format(), canvas()->layers()->count(), true,
                    scaleWorkBytes(canvas()->size(), target, bytesPerPixel, size.filter)))
        return;
    // The lambda refers to locals of this method, which is fine because withProgress runs it
    // before returning. It also passes the command's outcome through to reportOutcome.
    reportOutcome(withProgress(size.filter, tr("Resizing the image..."), [&](const TransformProgress& progress) {
        return canvas()->resize(target, size.filter, progress);
    }));
}

void ImgEdit::imgRotate()
{
    RotImgDlg dialog(this);
    if (QPrompt::exec(&dialog) != QDialog::Accepted)
        return;
    const RotImgDlg::Rotation rotation = dialog.rotation();
    const float angle = float(rotation.angle * 0.017453292519943295);
    // A filtered turn works on a picture of twice the size.
    const int scale = rotation.mode == 0 ? 1 : 2;
    const int bytesPerPixel = canvas()->format() == QImageCanvas::Indexed ? 1 : 4;
    const qint64 work = scaleWorkBytes(canvas()->size(), canvas()->size() * scale, bytesPerPixel, rotation.mode);
    // The budget is measured on the enlarged picture: with a filter, 300 x 200 pixels enter
    // rotatedSize as 600 x 400. Mode 0 enters at its own size.
    if (!fitsBudget(rotatedSize(canvas()->size() * scale, angle), canvas()->format(), canvas()->layers()->count(), true,
                    work))
        return;
    reportOutcome(withProgress(rotation.mode, tr("Rotating the image..."), [&](const TransformProgress& progress) {
        return canvas()->rotate(angle, rotation.mode, progress);
    }));
}

void ImgEdit::imgCrop()
{
    reportOutcome(canvas()->crop());
}

// ---- Layers -------------------------------------------------------------------

void ImgEdit::layerAdd()
{
    // The count includes the layer about to be added, so the refusal comes before anything is
    // allocated.
    if (!fitsBudget(canvas()->size(), canvas()->format(), canvas()->layers()->count() + 1, true))
        return;
    QImageLayer* layer = canvas()->addLayer();
    if (!layer) {
        reportOutcome(QImageCanvas::Outcome::OutOfMemory);
        return;
    }
    // The number is the layer count after the add, so the first layer added to a one-layer picture
    // is called Layer 2.
    layer->setName(tr("Layer %1").arg(canvas()->layers()->count()), false);
    // The next stroke goes on the new layer.
    selectRow(canvas()->layers()->indexOf(layer));
}

void ImgEdit::layerDel()
{
    QImageLayers* layers = canvas()->layers();
    QImageLayer* current = canvas()->currentLayer();
    // The last layer stays, so the picture keeps at least one to paint on.
    if (current && layers->count() > 1) {
        // The row has to be read before the removal, while the layer is still in the list.
        // Example: deleting row 2 of three layers leaves two, and qMin(2, 1) selects row 1.
        const int row = layers->indexOf(current);
        layers->remove(current, true);
        // The row below takes the removed one's place, or the one above at the end.
        selectRow(qMin(row, layers->count() - 1));
    }
    renderHost->update();
}

void ImgEdit::layerClone()
{
    QImageLayer* current = canvas()->currentLayer();
    if (!current)
        return;
    if (!fitsBudget(canvas()->size(), canvas()->format(), canvas()->layers()->count() + 1, true))
        return;
    // The copy is outside the layer list until insert below, so it can be named first and a failed
    // clone leaves the list untouched.
    QImageLayer* copy = current->clone();
    if (!copy) {
        reportOutcome(QImageCanvas::Outcome::OutOfMemory);
        return;
    }
    copy->setName(tr("%1 copy").arg(current->name()), false);
    canvas()->layers()->insert(copy, true);
}

void ImgEdit::layerMergeVis()
{
    QImageCanvas* doc = canvas();
    QString name;
    // The picture and the name are taken while all layers are still there; nothing is removed
    // until both the picture and the merged layer exist.
    const QImage picture = flattenedPicture(&name);
    if (picture.isNull())
        return;
    // The merged layer is made before any layer goes.
    QImageLayer* merged = doc->newLayer(&picture);
    if (!merged) {
        reportOutcome(QImageCanvas::Outcome::OutOfMemory);
        return;
    }
    merged->setName(name, false);
    QImageLayers* layers = doc->layers();
    // Rows are walked from the last to the first because a removal moves the later rows up by one;
    // walking forwards would skip the layer after each removed one. Hidden layers stay in the
    // list.
    for (int row = layers->count() - 1; row >= 0; --row) {
        if (layers->layer(row)->isVisible())
            layers->removeAt(row, true);
    }
    layers->insert(merged, true);
    selectRow(0);
}

void ImgEdit::layerMergeAll()
{
    QImageCanvas* doc = canvas();
    QString name;
    const QImage picture = flattenedPicture(&name);
    if (picture.isNull())
        return;
    QImageLayer* merged = doc->newLayer(&picture);
    if (!merged) {
        reportOutcome(QImageCanvas::Outcome::OutOfMemory);
        return;
    }
    merged->setName(name, false);
    // This uses the same flattened picture as layerMergeVis but empties the whole list, hidden
    // layers included. The merged layer already exists by now, so running out of memory earlier
    // leaves the old layers in place.
    doc->layers()->clear();
    doc->layers()->insert(merged, true);
    selectRow(0);
}

// ---- Palette ------------------------------------------------------------------

void ImgEdit::installPalette(const QRGBPal& table)
{
    // The grid takes the new table first because the swatches and the view are refreshed after it.
    // Any adaptImage call must come before this method, since it reads the old colours from the
    // grid.
    paletteGrid->palette()->setData(table.bytes());
    // The swatches show the new colours of the same indexes.
    palettePanel->setForegroundIndex(palettePanel->foregroundIndex());
    palettePanel->setBackgroundIndex(palettePanel->backgroundIndex());
    view->layerChanged();
}

void ImgEdit::palNew()
{
    const QRGBPal table = defaultPalette();
    // The layers are adapted without the question that palOpen and palEdit ask, and before
    // installPalette replaces the old colours.
    adaptImage(&table);
    installPalette(table);
}

void ImgEdit::palOpen()
{
    const QString filter = actions.texts()->text(UiText::AllSupported)
                           + QStringLiteral(" (*.act *.pcx *.png *.bmp *.pal *.aco *.ase *.txt);;"
                                            "Adobe Color Table (*.act);;Personal Computer eXchange (*.pcx);;"
                                            "Portable Network Graphic (*.png);;Bitmap (*.bmp);;"
                                            "RIFF / Jasc Palette (*.pal);;Adobe Color Swatch (*.aco);;"
                                            "Adobe Swatch Exchange (*.ase);;Corel Painter Swatches (*.txt)");
    const QString file = QPrompt::getOpenFileName(this, QString(), QMugenModel::setting(PalettePathKey).toString(),
                                                  filter);
    if (file.isEmpty())
        return;
    // The folder is stored before the file is read, so it is remembered even when the palette
    // turns out to be unreadable.
    QMugenModel::setSetting(PalettePathKey, QFileInfo(file).absolutePath());
    QRGBPal table;
    // The reader fills table through the pointer. If load fails, the grid and the layers have not
    // been touched yet.
    QRGBPalette reader(&table);
    if (!reader.load(file)) {
        QPrompt::warning(this, tr("Open palette"),
                         tr("The palette %1 could not be read.").arg(QDir::toNativeSeparators(file)));
        return;
    }
    // After a No the pixels keep their indexes and take on whatever colours the new table has
    // there; after a Yes adaptImage reworks the layers first.
    if (askAdaptImage())
        adaptImage(&table);
    installPalette(table);
}

void ImgEdit::palSave()
{
    const QString file = getSaveFileName(this, QString(), QMugenModel::setting(PalettePathKey).toString(),
                                         QStringLiteral("Adobe Color Table (*.act)"));
    if (file.isEmpty())
        return;
    if (!paletteGrid->palette()->save(file))
        QPrompt::critical(this, tr("Save palette"),
                          tr("The palette %1 could not be written.").arg(QDir::toNativeSeparators(file)));
}

void ImgEdit::palEdit()
{
    QInterface* controller = QInterface::instance();
    PalEditor dialog(this, controller ? controller->project(-1) : nullptr);
    QRGBPal table;
    // The dialog starts from a copy of the grid's palette. Cancel returns before installPalette,
    // so the grid keeps its colours.
    paletteGrid->palette()->data(table.bytes());
    dialog.setImageAndPalette(&table, canvas()->flatten());
    if (QPrompt::exec(&dialog) != QDialog::Accepted)
        return;
    dialog.palette(&table);
    if (askAdaptImage())
        adaptImage(&table);
    installPalette(table);
}

bool ImgEdit::askAdaptImage()
{
    // RGBA pixels hold their own colours instead of palette indexes, so there is nothing to ask
    // and the callers go straight on to installPalette.
    if (canvas()->format() == QImageCanvas::RGBA)
        return false;
    return QPrompt::question(this, tr("Adapt image"), tr("Do you want to adapt the image to the new palette?"),
                             QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
           == QMessageBox::Yes;
}

void ImgEdit::adaptImage(const QRGBPal* table)
{
    QImageLayers* layers = canvas()->layers();
    for (int row = 0; row < layers->count(); ++row) {
        // Each layer gets a fresh copy of the grid's palette, so nothing done to the copy for one
        // layer can reach the next. The grid must still hold the old colours here, as they are
        // what the pixels' indexes refer to.
        QRGBPal present;
        paletteGrid->palette()->data(present.bytes());
        layers->layer(row)->adaptToPalette(&present, table);
    }
}
