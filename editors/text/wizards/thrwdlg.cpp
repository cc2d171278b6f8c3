/*
 * Gathers the values of a throw and shows each frame of it in a two-layer preview. m_binds holds
 * one entry per frame of the thrown action; the slider picks the entry that the bind boxes and the
 * preview offset edit, and values() copies the list out with the other widgets' values. Slots that
 * write into the dialog's widgets hold m_ready false meanwhile, because the change signals lead
 * back into slots here. Each showing starts from the second resolution, which sets window size,
 * origin and layer scale.
 */
#include "editors/text/wizards/thrwdlg.h"

#include "project/qproject.h"
#include "editors/text/wizards/throwstates.h"
#include "editors/text/wizards/wizardpreview.h"

#include "ui_thrwdlg.h"

ThrwDlg::ThrwDlg(QWidget* parent, QProject* project) : QDialog(parent), ui(new Ui::ThrwDlg), m_project(project)
{
    ui->setupUi(this);
    connect(ui->ins, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->close, &QPushButton::clicked, this, &QDialog::reject);
    m_host = createWizardPreview(&m_renderer, this);
    ui->verticalLayout->insertWidget(0, m_host);
    connect(&m_renderer, &QSprOffRender::offsetChanged, this, &ThrwDlg::offsetChanged);
    // The renderer gets its sources before the boxes below are filled: the first addItem moves a
    // box's index from -1 to 0, and setupUi has already connected the index slots by name.
    for (quint8 layer = 0; layer < 2; ++layer) {
        m_renderer.setLayerSprites(layer, &m_project->sprites);
        m_renderer.setLayerAnimations(layer, &m_project->animations);
    }
    resize(320, 240);

    const QAnimations& animations = m_project->animations;
    for (int i = 0; i < animations.count(); ++i) {
        const AnimActionInfo info = animations.actionInfo(i);
        QString label = QString::number(info.number);
        if (!info.name.isEmpty())
            label += QStringLiteral(" - ") + info.name;
        ui->p1Anim->addItem(label);
        ui->p1AnimStart->addItem(label);
        ui->p2Anim->addItem(label);
    }
    // qMax turns a negative result into the first action, so a box is never set to "no selection".
    const auto found = [&](int number) { return qMax(0, animations.find(0, QString::number(number))); };
    if (animations.count() > 0) {
        ui->p2Anim->setCurrentIndex(found(820));
        ui->p1AnimStart->setCurrentIndex(found(800));
        ui->p1Anim->setCurrentIndex(found(810));
    }
    // Called directly as well, since with no animations no index change would ever run it. It
    // sizes the bind list and the slider.
    on_p2Anim_currentIndexChanged(ui->p2Anim->currentIndex());
    ui->p1SDef->setValue(firstFreeThrowState(definedStateNumbers(m_project)));
}

ThrwDlg::~ThrwDlg()
{
    delete ui;
}

int ThrwDlg::actionNumber(int index) const
{
    // The boxes were filled in project order, so a box index is also the action's index; an empty
    // box has -1.
    if (index < 0 || index >= m_project->animations.count())
        return -1;
    return m_project->animations.actionInfo(index).number;
}

ThrowValues ThrwDlg::values() const
{
    ThrowValues values;
    values.StateDef = ui->p1SDef->value();
    values.P1AnimStart = actionNumber(ui->p1AnimStart->currentIndex());
    values.P1Anim = actionNumber(ui->p1Anim->currentIndex());
    const QAnimations& animations = m_project->animations;
    // The frame count is tested first, so an action without frames is never asked for frame -1.
    const auto endless = [&animations](int action) {
        const int frames = animations.frameCount(action);
        return frames > 0 && animations.frame(action, frames - 1).time < 0;
    };
    values.P1AnimElemCount = animations.frameCount(ui->p1Anim->currentIndex());
    values.P1AnimEndless = endless(ui->p1Anim->currentIndex());
    values.P1AnimStartElemCount = animations.frameCount(ui->p1AnimStart->currentIndex());
    values.P1AnimStartEndless = endless(ui->p1AnimStart->currentIndex());
    values.P2Anim = actionNumber(ui->p2Anim->currentIndex());
    values.XVelocity = ui->xVel->value();
    values.YVelocity = ui->yVel->value();
    values.binds = m_binds;
    return values;
}

ThrowBind* ThrwDlg::currentBind()
{
    const int position = ui->horizontalSlider->value();
    // With no frames the slider still stands at 0, and the size test rejects it. The pointer leads
    // into m_binds and must not be kept across a change of the list.
    return position >= 0 && position < m_binds.size() ? &m_binds[position] : nullptr;
}

void ThrwDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The signal of the box is muted and the slot called once by hand, so it also runs when index
    // 1 was already current and no signal would come.
    m_ready = false;
    ui->res->setCurrentIndex(1);
    m_ready = true;
    on_res_currentIndexChanged(1);
}

void ThrwDlg::on_p2Anim_currentIndexChanged(int index)
{
    m_renderer.setLayerAnimation(1, uint(index));
    // Binds belong to the frames of one action, so choosing another discards the edits and starts
    // from defaults.
    m_binds.clear();
    const int frames = m_project->animations.frameCount(ui->p2Anim->currentIndex());
    for (int j = 0; j < frames; ++j)
        m_binds.append(ThrowBind());
    // Lowering the maximum can move the slider: from 9 to 4 for a five-frame action. That signal
    // is muted and a single update follows. The old flag is restored, not set to true, so that a
    // caller's false survives.
    const bool ready = m_ready;
    m_ready = false;
    ui->horizontalSlider->setMaximum(qMax(0, frames - 1));
    m_ready = ready;
    on_horizontalSlider_valueChanged(ui->horizontalSlider->value());
}

void ThrwDlg::on_p1Anim_currentIndexChanged(int index)
{
    m_renderer.setLayerAnimation(0, uint(index));
    // The thrower's frame depends on its action's length, so the current position is applied
    // again.
    on_horizontalSlider_valueChanged(ui->horizontalSlider->value());
}

void ThrwDlg::on_horizontalSlider_valueChanged(int position)
{
    if (!m_ready || position < 0 || position >= m_binds.size())
        return;
    // The thrower holds its last frame while the thrown action goes on.
    const int frames = m_project->animations.frameCount(ui->p1Anim->currentIndex());
    // With four thrower frames and the slider at 6, the first layer shows frame 3 and the second
    // frame 6.
    m_renderer.setLayerFrame(0, uint(position < frames ? position : frames - 1));
    m_renderer.setLayerFrame(1, uint(position));
    m_renderer.setSecondLayerFlip(true, false);
    const ThrowBind& bind = m_binds.at(position);
    m_renderer.setOffset(float(bind.X), float(bind.Y));
    m_renderer.refresh();
    // Without the flag, setValue would run the bind slots and write values rounded to the boxes'
    // decimals back into the bind. Setting it to true afterwards is right because the slot
    // returned early if it was false.
    m_ready = false;
    ui->bindX->setValue(bind.X);
    ui->bindY->setValue(bind.Y);
    ui->bindPriority->setValue(bind.SprPriority);
    m_ready = true;
}

void ThrwDlg::on_bindX_valueChanged(double value)
{
    ThrowBind* bind = m_ready ? currentBind() : nullptr;
    if (!bind)
        return;
    bind->X = value;
    // The offset is set as a pair, so the other axis comes from the bind.
    m_renderer.setOffset(float(value), float(bind->Y));
    m_renderer.refresh();
}

void ThrwDlg::on_bindY_valueChanged(double value)
{
    ThrowBind* bind = m_ready ? currentBind() : nullptr;
    if (!bind)
        return;
    bind->Y = value;
    m_renderer.setOffset(float(bind->X), float(value));
    m_renderer.refresh();
}

void ThrwDlg::on_bindPriority_valueChanged(int value)
{
    ThrowBind* bind = m_ready ? currentBind() : nullptr;
    if (bind)
        bind->SprPriority = value;
}

void ThrwDlg::offsetChanged(QPointF offset)
{
    // The bind is written here because the muted boxes below will not pass the offset on; it also
    // keeps the value free of their rounding.
    if (ThrowBind* bind = currentBind()) {
        bind->X = offset.x();
        bind->Y = offset.y();
    }
    m_ready = false;
    ui->bindX->setValue(offset.x());
    ui->bindY->setValue(offset.y());
    m_ready = true;
}

void ThrwDlg::on_res_currentIndexChanged(int index)
{
    if (!m_ready)
        return;
    const QSize resolution = wizardResolution(index);
    fitWizard(this, resolution.width(), resolution.height() + 100);
    // The preview takes its share of the new size now, so the origin below
    // is placed in the preview the user will see.
    if (layout()) {
        layout()->invalidate();
        layout()->activate();
    }
    m_renderer.setResolution(resolution.width(), resolution.height());
    // The origin lies a third across and five sixths down: 213, 400 in a host of 640 by 480. It
    // uses the host's real size, which can be smaller than the chosen resolution when fitWizard
    // caps the dialog.
    m_renderer.setOrigin(m_host->width() / 3, (m_host->height() / 6) * 5);
    const QPointF scale = characterScale(m_project);
    const QSize local = localSpace(m_project);
    const bool wide = m_project->version() != 0;
    for (quint8 layer = 0; layer < 2; ++layer)
        m_renderer.setLayerScale(layer, local.width(), local.height(), float(scale.x()), float(scale.y()), wide);
    m_renderer.refresh();
}
