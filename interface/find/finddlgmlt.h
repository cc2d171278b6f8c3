#pragma once
// The modeless "Find/Replace (multi-line)" window: a search text and a
// replacement that may span several lines, a case-sensitivity box and five
// buttons. Like the quick-find bar it searches nothing itself: each button
// sends the texts and the options, which the controller passes to the
// current main editor. It always searches plain text, without wrapping.

#include "interface/bases/qquickfindoption.h"

#include <QDialog>
#include <QMap>
#include <QString>

namespace Ui {
class FindDlgMlt;
}

class FindDlgMlt : public QDialog
{
    Q_OBJECT

public:
    explicit FindDlgMlt(QWidget* parent);
    ~FindDlgMlt() override;

    Ui::FindDlgMlt* ui;

public slots:
    // The controller calls it by name when the language changes.
    void retranslate();

signals:
    void find(const QString& text, const QMap<QQuickFindOption, bool>& options);
    void replace(const QString& text, const QString& replacement, const QMap<QQuickFindOption, bool>& options,
                 bool all);

private slots:
    void on_pushButton_4_clicked();
    void on_pushButton_3_clicked();
    void on_pushButton_5_clicked();
    void on_pushButton_6_clicked();
    void on_pushButton_clicked();

private:
    // Case sensitive always; backward only for the "Previous" buttons.
    QMap<QQuickFindOption, bool> options(bool backward) const;
    // The search text selected and focused, so typing replaces it.
    void refocus();
};
