#pragma once
// "PalFX editor": the values of a PalFX controller, previewed live on a
// sprite of the project's archive (its palette recomputed every 16 ms), with
// presets from a folder. "Insert in the editor" accepts; the caller then
// reads the public values and writes the controller. Changes no data.

#include <QDialog>
#include <QModelIndex>
#include <QTimer>

#include "editors/text/wizards/palfxeffect.h"
#include "sprites/palettes/qrgbpal.h"

class QImageWidget;
class QPalFXModel;
class QSprites;

namespace Ui {
class PalFXDlg;
}

class PalFXDlg : public QDialog
{
    Q_OBJECT
public:
    PalFXDlg(QWidget* parent, QSprites* sprites, const QString& presetsFolder);
    ~PalFXDlg() override;

    // The effect; stored from the widgets, so always within their ranges.
    int addRed = 0, addGreen = 0, addBlue = 0;
    int mulRed = 256, mulGreen = 256, mulBlue = 256;
    int sinRed = 0, sinGreen = 0, sinBlue = 0;
    int sinPeriod = 1;
    int colorAmount = 256;
    bool invertColors = false;

    // The public values as one record.
    PalFXValues values() const;

    int tick() const { return m_tick; }
    QImageWidget* preview() const { return m_preview; }
    QPalFXModel* presets() const { return m_presets; }
    const QTimer& timer() const { return m_timer; }

public slots:
    void on_horizontalSlider_valueChanged(int value);
    void on_pushButton_2_clicked();
    void templClick(const QModelIndex& index);
    void defClicked();
    void selChanged(int index);
    void timerOut();
    void aRChanged(int value) { addRed = value; }
    void aGChanged(int value) { addGreen = value; }
    void aBChanged(int value) { addBlue = value; }
    void mRChanged(int value) { mulRed = value; }
    void mGChanged(int value) { mulGreen = value; }
    void mBChanged(int value) { mulBlue = value; }
    void sRChanged(int value) { sinRed = value; }
    void sGChanged(int value) { sinGreen = value; }
    void sBChanged(int value) { sinBlue = value; }
    void pChanged(int value) { sinPeriod = value; }
    void cChanged(int value) { colorAmount = value; }
    void iChanged(bool checked) { invertColors = checked; }

private:
    void showValues(const PalFXValues& values);

    Ui::PalFXDlg* ui;
    QSprites* m_sprites;
    QString m_presetsPath;
    QTimer m_timer;
    QImageWidget* m_preview = nullptr;
    QPalFXModel* m_presets = nullptr;
    QRGBPal m_basePalette;
    int m_tick = 0;
};
