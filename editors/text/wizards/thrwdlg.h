#pragma once
// "Throw Creator": the thrower's StateDef and actions, the thrown
// character's action and velocities, and for every frame of the thrown action
// where it is bound and with which sprite priority, placed over a live preview
// (the throwing action on the first layer, the thrown action mirrored on the
// second). "Insert" accepts, "Close" rejects; the caller reads values().

#include <QDialog>
#include <QList>
#include <QPointF>

#include "editors/text/wizards/throwvalues.h"
#include "media/render/qsproffrender.h"

class QProject;

namespace Ui {
class ThrwDlg;
}

class ThrwDlg : public QDialog
{
    Q_OBJECT
public:
    ThrwDlg(QWidget* parent, QProject* project);
    ~ThrwDlg() override;

    // Meaningful after the dialog was accepted.
    ThrowValues values() const;

    QSprOffRender* renderer() { return &m_renderer; }
    QWidget* preview() const { return m_host; }

public slots:
    void on_p1Anim_currentIndexChanged(int index);
    void on_p2Anim_currentIndexChanged(int index);
    // Follows the slider's value, so keys, page steps and the wheel select
    // the frame as a drag does.
    void on_horizontalSlider_valueChanged(int position);
    void on_bindX_valueChanged(double value);
    void on_bindY_valueChanged(double value);
    void on_bindPriority_valueChanged(int value);
    void on_res_currentIndexChanged(int index);
    void offsetChanged(QPointF offset);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The bind of the frame the slider stands on; null when there is none.
    ThrowBind* currentBind();
    int actionNumber(int index) const;

    Ui::ThrwDlg* ui;
    QWidget* m_host = nullptr;
    QSprOffRender m_renderer;
    QProject* m_project;
    QList<ThrowBind> m_binds;
    // False while the dialog writes into its own widgets.
    bool m_ready = true;
};
