#pragma once
// "Palette": how the palette of an image that replaces the current sprite is
// taken: the image's own, the specified palette forced on the image, or the
// image's colours exchanged into the specified palette.

#include <QDialog>

class QAbstractButton;
struct SpritePaletteChoice;

namespace Ui {
class PalDlg;
}

struct PalDlgOptions
{
    quint16 group = 0;
    quint16 index = 0;
    // 0 the image's own palette, 1 the specified one forced, 2 exchanged with it.
    quint8 mode = 0;
    bool reversed = false;
};

class PalDlg : public QDialog
{
    Q_OBJECT
public:
    PalDlg(QWidget* parent, quint16 group, quint16 index);
    ~PalDlg() override;

    // Read from the widgets as they stand, disabled spin boxes included.
    PalDlgOptions options() const;

    // Runs the dialog preset with the choice's palette; on Ok the choice takes
    // the options and the answer is true.
    static bool ask(QWidget* parent, SpritePaletteChoice* choice);

private slots:
    void on_pal_currentIndexChanged(int index);
    // Ignore has the accept role in the button box: only Ok may accept.
    void clicked(QAbstractButton* button);

private:
    Ui::PalDlg* ui;
};
