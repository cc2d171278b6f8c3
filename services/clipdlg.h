#pragma once
// The clipboard tool window: Cut and Copy make the current main editor cut or
// copy and keep what it put on the system clipboard under a typed name; Paste
// puts a kept item back and makes the editor paste it. The window never
// touches an editor itself: the controller answers its signals at once.

#include <QDialog>

#include "interface/bases/qclipboardaction.h"
#include "services/qclipboardmanager.h"

namespace Ui {
class ClipDlg;
}

class ClipDlg : public QDialog
{
    Q_OBJECT
public:
    explicit ClipDlg(QWidget* parent = nullptr);
    ~ClipDlg() override;

    Q_INVOKABLE void retranslate();

signals:
    void execAction(QClipboardAction action);
    // Whether a main editor is current; nobody answering means none.
    void editorPresent(bool& present);

public slots:
    void on_bCut_clicked();
    void on_bCopy_clicked();
    void on_bPaste_clicked();
    void on_bRemove_clicked();

private:
    void store(QClipboardAction action, const QString& title);

    Ui::ClipDlg* ui;
    QClipboardManager m_manager;
};
