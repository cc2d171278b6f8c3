#pragma once
// The advanced palette editor: a modal dialog with two palettes side by side,
// each with an indexed image shown through it. The left side ("Character")
// holds what the owner handed in and is what the owner takes back; the right
// side ("Image or palette") is a scratch palette for images and palette files.
// Every operation acts on the current side. Hue/saturation and RGB changes
// show live as previews on top of effectBase and record no history step until
// they are applied.

#include "sprites/palettes/qrgbpal.h"

#include <QColor>
#include <QDialog>
#include <QImage>
#include <QStringList>

class QAction2;
class QActionManager;
class QImageWidget;
class QPaletteWidget;
class QProject;
class Ui_PalEditor;

class PalEditor : public QDialog
{
    Q_OBJECT
public:
    // project: whose last-used folders the file dialogs read and write; may be null.
    PalEditor(QWidget* parent, QProject* project);
    ~PalEditor() override;

    // The owner's image and palette for the left side; a palette replaces the
    // left palette and becomes its only history state. Called once, before exec().
    void setImageAndPalette(const QRGBPal* palette, const QImage& image);
    // The left palette's 256 entries, for the owner after Accepted.
    void palette(QRGBPal* out) const;
    // Escape and the close box: a left palette the owner has not taken yet is
    // asked about (keep it, discard it, or go on editing).
    void reject() override;

signals:
    // The current image with the current palette as its colour table.
    void setSprite(QImage& image);
    // The current palette, to be stored under a group and number by the receiver.
    void setPalette(QRGBPal* palette);

public slots:
    void activeChar(bool on);
    void activeImgPal(bool on);
    void open();
    void save();
    void zoomOut();
    void zoomIn();
    void openImg();
    void saveImg();
    void swPos();
    void grad();
    void setCor();
    void delDupl();
    void addDiff();
    void optPal();
    void autoOrg();
    void grayScale();
    void genPal();
    void insPal();
    void undo();
    void redo();
    void adaptImg();
    void invertAll();
    void saveGrpIdx();
    void commChanges();
    void commSprChanges();
    void maskToggled(bool on);
    void maskCl();
    void effectApply();
    void resetEffect(bool hueSat = true, bool rgb = true);
    void hueSatChanged(int);
    void hueSatNo();
    void hueSatYes();
    void rgbChanged(int);
    void rgbNo();
    void rgbYes();
    void selToLeft();
    void selToRight();
    void corToLeft();
    void corToRight();
    void colorClicked(uchar index, bool left);
    void pal1SelChanged();
    void pal2SelChanged();
    void pal1Changed();
    void pal2Changed();

private:
    void createActions();
    QRGBPal entriesOf(const QPaletteWidget* pal) const;
    QRGBPal currentEntries() const { return entriesOf(currentPal); }
    QImageWidget* viewOf(const QPaletteWidget* pal) const;
    void switchTo(QPaletteWidget* pal, QImageWidget* view);
    void paletteChanged(QPaletteWidget* pal);
    void selectionChanged(QPaletteWidget* pal);
    // effectBase with the pending previews on the current selection.
    QRGBPal previewed(bool hueSat, bool rgb) const;
    // Writes the entries into the current palette with its history locked.
    void showWithoutHistory(const QRGBPal& entries);
    void copyColors(QPaletteWidget* from, QPaletteWidget* to);
    void copySelection(QPaletteWidget* from, QPaletteWidget* to);
    void refreshImage(const QRGBPal& entries, bool force);
    QImage toIndexed(const QImage& image);
    QString imageDir() const;
    QString paletteDir() const;
    QString startDir(const QString& key) const;
    void storeFolder(const QString& key, const QString& file);
    QString imageFilter() const;
    void warnUnwritten(const QStringList& files);

    Ui_PalEditor* ui;
    QProject* project;
    bool slidersActive = true;
    bool hueSatPending = false;
    bool rgbPending = false;
    QPaletteWidget* pal1;
    QPaletteWidget* pal2;
    QPaletteWidget* currentPal;
    QImageWidget* view1;
    QImageWidget* view2;
    QImageWidget* currentView;
    QRGBPal effectBase;
    // The left palette as the owner handed it in: what closing would drop is
    // what differs from it.
    QRGBPal handedIn;
    QActionManager* actions;
    QColor maskColor = Qt::magenta;
    QAction2* pickAction = nullptr;
};
