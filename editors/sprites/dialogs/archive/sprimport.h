#pragma once
// "Import sprites from another project": the source project, which of its
// sprites, how they are numbered here and which palette they take.

#include "editors/sprites/dialogs/archive/importrange.h"

#include <QDialog>

class QProject;

namespace Ui {
class sprimport;
}

struct SprImportOptions : ImportRange
{
    quint8 paletteMode = 0;      // 0 the image's own, 1 forced to, 2 exchanged with palette palGroup, palIndex
    int palGroup = 0;
    int palIndex = 0;
};

class sprimport : public QDialog
{
    Q_OBJECT
public:
    // Lists every open project but the current one.
    explicit sprimport(QWidget* parent);
    ~sprimport() override;

    // The choice, each range with its lower bound first.
    SprImportOptions options() const;

private slots:
    void on_buttonBox_accepted();
    void on_buttonBox_rejected();
    void grpFChanged(int value);
    void grpTChanged(int value);
    void numChanged(int value);

private:
    Ui::sprimport* ui;
};
