#pragma once
// "Format": which SFF version a sprite archive is written in.

#include <QDialog>

namespace Ui {
class SaveSpr;
}

class SaveSpr : public QDialog
{
    Q_OBJECT
public:
    // version preselects its button: 1.01 and 2.00 their own, anything else 2.01.
    SaveSpr(QWidget* parent, quint32 version);
    ~SaveSpr() override;

    // The chosen version code; read after exec() returned Accepted.
    quint32 version() const;

    // Runs the dialog on the version; the chosen code, or 0 when cancelled.
    static quint32 ask(QWidget* parent, quint32 version);

private:
    Ui::SaveSpr* ui;
};
