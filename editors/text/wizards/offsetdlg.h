#pragma once
// "Offset viewer": two animation frames in one preview at a simulated screen
// resolution, the first from the given project, the second from any open
// project, each scaled by its character's own size. The second frame is moved
// against the first by dragging it or by typing its offset, shown in local
// coordinate units. A viewer only: it writes nothing back.

#include <QDialog>
#include <QList>
#include <QPointF>

#include "media/render/qsproffrender.h"

class QProject;

namespace Ui {
class OffsetDlg;
}

class OffsetDlg : public QDialog
{
    Q_OBJECT
public:
    // project: the first project (the states editor's); projects: the open
    // projects in tab order, offered for the second frame.
    OffsetDlg(QWidget* parent, QProject* project, const QList<QProject*>& projects);
    ~OffsetDlg() override;

    // Sets the layer's scale from the project's [Size] and local space.
    void characterScale(quint8 layer, QProject* project);

    QSprOffRender* renderer() { return &m_renderer; }
    QWidget* preview() const { return m_host; }
    QProject* secondProject() const { return m_second; }

public slots:
    void offsetChanged(QPointF offset);
    void on_xoff_valueChanged(double value);
    void on_yoff_valueChanged(double value);
    void on_res_currentIndexChanged(int index);
    void on_anim1_currentIndexChanged(int index);
    void on_anim2_currentIndexChanged(int index);
    void on_frame1_currentIndexChanged(int index);
    void on_frame2_currentIndexChanged(int index);
    void on_fliph_toggled(bool checked);
    void on_flipv_toggled(bool checked);
    void on_projs_currentIndexChanged(int index);

private:
    Ui::OffsetDlg* ui;
    QWidget* m_host = nullptr;
    QSprOffRender m_renderer;
    QProject* m_first;
    QProject* m_second = nullptr;
    QList<QProject*> m_projects;
    // False while the dialog writes the offset into its own spin boxes.
    bool m_ready = true;
};
