#pragma once
// "Duplicate sprite": whether a duplicate shares its source's image or gets a copy.

#include <QDialog>

namespace Ui {
class CloneSpr;
}

class CloneSpr : public QDialog
{
    Q_OBJECT
public:
    explicit CloneSpr(QWidget* parent);
    ~CloneSpr() override;

    // True when the duplicate gets its own copy of the image.
    bool copyImage() const;

private:
    Ui::CloneSpr* ui;
};
