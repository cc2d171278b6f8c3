#pragma once
// The image editor window: one picture of layers painted with eight tools,
// with file, layer, image and palette commands, a layer dock with the blend
// and opacity boxes and a palette dock. It is window-modal over its parent
// and hands the flattened picture back through setSprite; closing it only
// hides it and drops the layers.

#include "imageeditor/qimagecanvas.h"
#include "interface/actions/qactionmanager.h"

#include <QActionGroup>
#include <QImage>
#include <QItemSelection>
#include <QMainWindow>
#include <QString>

#include <functional>

class ImgEditPalette;
class QAction;
class QAction2;
class QCloseEvent;
class QShowEvent;
class QImageRender;
class QPaletteWidget;
class QRenderWidget;
class Ui_ImgEdit;
struct QRGBPal;

class ImgEdit : public QMainWindow
{
    Q_OBJECT
public:
    explicit ImgEdit(QWidget* parent);
    ~ImgEdit() override;

    // The whole document becomes the picture, one layer named `name`, with
    // nothing to undo.
    void setImage(const QImage& image, const QString& name);
    // A blank picture: index 0 with the default palette, or transparent.
    void newImage(int width, int height, QImage::Format format);
    void retranslate();
    void updateIcons();

    QImageRender* imageView() const { return view; }
    QImageCanvas* canvas() const;
    ImgEditPalette* imagePalette() const { return palettePanel; }
    QPaletteWidget* paletteWidget() const { return paletteGrid; }
    QRenderWidget* host() const { return renderHost; }
    QActionManager* actionManager() { return &actions; }
    const QString& imageFileName() const { return fileName; }

signals:
    // The flattened picture, for the current sprite.
    void setSprite(QImage& image);
    void setLayerBlending(int index);
    void setLayerOpacity(int percent);

public slots:
    void fmtChanged();
    void toolChanged(QAction* action);
    void layerChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void fileNew();
    void fileOpen();
    void fileSave();
    void fileSaveAs();
    void fileSaveSpr();
    void editUndo();
    void editRedo();
    void viewOrig(bool on);
    void viewZoomActual();
    void viewZoomOut();
    void viewZoomIn();
    void imgProps();
    void imgSize();
    void imgRotate();
    void imgCrop();
    void layerBlending(int index);
    void layerOpacity(int value);
    void layerAdd();
    void layerDel();
    void layerClone();
    void layerMergeVis();
    void layerMergeAll();
    void palNew();
    void palOpen();
    void palSave();
    void palEdit();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void createActions();
    // Makes the layer of that row selected and current.
    void selectRow(int row);
    // After a change that may have removed the current layer: the layer at
    // the list's current row (or the nearest one) becomes current.
    void keepCurrentLayer();
    // Writes the flattened picture; a failure is reported naming the file.
    bool writePicture(const QString& file);
    // True when a picture of the size and format with that many layers, with
    // the copies the undo stack keeps (when the command keeps them) and the
    // working images of the filter, fits the canvas's memory budget;
    // otherwise a warning names the size and what it would need, and the
    // command changes nothing.
    bool fitsBudget(const QSize& size, int format, int layers, bool keepsUndo, qint64 workBytes = 0);
    // The flattened picture, or null after a warning when memory ran short.
    QImage flattenedPicture(QString* name = nullptr);
    // The end of a command that makes the layers anew: a warning when memory
    // ran short.
    void reportOutcome(QImageCanvas::Outcome outcome);
    // Resize or Rotate with the scale mode: for an EPX or hq filter over a large
    // picture a progress dialog with Cancel is shown while the command runs.
    QImageCanvas::Outcome withProgress(int mode, const QString& title,
                                       const std::function<QImageCanvas::Outcome(const TransformProgress&)>& command);
    void installPalette(const QRGBPal& table);
    void adaptImage(const QRGBPal* table);
    bool askAdaptImage();

    Ui_ImgEdit* ui;
    QActionManager actions;
    QActionGroup toolGroup;
    QAction2* toolActions[8] = {};
    QAction2* viewOriginalAction = nullptr;
    QPaletteWidget* paletteGrid = nullptr;
    QRenderWidget* renderHost = nullptr;
    QImageRender* view = nullptr;
    ImgEditPalette* palettePanel = nullptr;
    bool layerEditsEnabled = true;
    // Whether the window has had its first place, over the main window.
    bool placed = false;
    QString fileName;
};
