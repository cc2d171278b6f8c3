/*
 * Shows two animation frames, one per renderer layer, and keeps the boxes and the renderer in
 * step. Choices run downwards: a project fills the action box, an action fills the frame box, and
 * the frame slot redraws. The offset runs both ways: the renderer reports it through
 * offsetChanged(), and typed values go back through setOffset(). The constructor relies on the
 * slots that setupUi() connects by name, so its order of steps matters.
 */
#include "editors/text/wizards/offsetdlg.h"

#include "project/qproject.h"
#include "editors/text/wizards/wizardpreview.h"

#include "ui_offsetdlg.h"

namespace {

// Per entry of "res": where the first axis stands and the dialog's height.
struct OffsetResolution
{
    QPoint origin;
    int height;
};

// Read with the same row as wizardResolution(), so both must keep one order; row 1 puts the origin
// at (256, 400).
const OffsetResolution offsetResolutions[6] = {
    {{128, 200}, 320}, {{256, 400}, 560}, {{320, 500}, 680},
    {{408, 640}, 848}, {{512, 600}, 800}, {{768, 900}, 1160},
};

// "number - name" for each action.
void fillActions(QComboBox* box, const QAnimations& animations)
{
    // The slots work with the row, not the action number: an action numbered 200 in row 5 reaches
    // the renderer as 5.
    for (int i = 0; i < animations.count(); ++i) {
        const AnimActionInfo info = animations.actionInfo(i);
        box->addItem(QStringLiteral("%1 - %2").arg(info.number).arg(info.name));
    }
}

void fillFrames(QComboBox* box, const QAnimations* animations, int action)
{
    box->clear();
    const int frames = animations ? animations->frameCount(action) : 0;
    for (int j = 0; j < frames; ++j)
        box->addItem(QString::number(j));
}

} // namespace

OffsetDlg::OffsetDlg(QWidget* parent, QProject* project, const QList<QProject*>& projects)
    : QDialog(parent), ui(new Ui::OffsetDlg), m_first(project), m_projects(projects)
{
    ui->setupUi(this);
    m_host = createWizardPreview(&m_renderer, this);
    ui->verticalLayout_2->insertWidget(0, m_host);
    connect(&m_renderer, &QSprOffRender::offsetChanged, this, &OffsetDlg::offsetChanged);

    m_renderer.setOffset(100, 0);
    m_renderer.setLayerSprites(0, &m_first->sprites);
    m_renderer.setLayerAnimations(0, &m_first->animations);
    ui->res->setCurrentIndex(1);
    offsetChanged(m_renderer.offset());

    fillActions(ui->anim1, m_first->animations);
    on_frame1_currentIndexChanged(0);

    for (QProject* open : m_projects)
        ui->projs->addItem(open->name());
    // Adding the first item has already made row 0 current and run the slot. This moves on to the
    // first project's own row; if it is not listed, -1 makes the slot fall back to it.
    ui->projs->setCurrentIndex(int(m_projects.indexOf(m_first)));
    // An empty box stays at -1 and sends no signal, so the second layer is set up by hand.
    if (m_projects.isEmpty())
        on_projs_currentIndexChanged(-1);
    ui->fliph->setChecked(true);
}

OffsetDlg::~OffsetDlg()
{
    delete ui;
}

void OffsetDlg::characterScale(quint8 layer, QProject* project)
{
    const QPointF scale = ::characterScale(project);
    const QSize local = localSpace(project);
    m_renderer.setLayerScale(layer, local.width(), local.height(), float(scale.x()), float(scale.y()),
                             m_first->version() != 0);
    m_renderer.refresh();
}

void OffsetDlg::offsetChanged(QPointF offset)
{
    // Setting a box signals at once. Without the flag, going from (100, 0) to (120, 30) would
    // first send setOffset(120, 0) with the old y.
    m_ready = false;
    ui->xoff->setValue(offset.x());
    ui->yoff->setValue(offset.y());
    m_ready = true;
}

void OffsetDlg::on_xoff_valueChanged(double value)
{
    if (!m_ready)
        return;
    m_renderer.setOffset(float(value), float(ui->yoff->value()));
    m_renderer.refresh();
}

void OffsetDlg::on_yoff_valueChanged(double value)
{
    if (!m_ready)
        return;
    m_renderer.setOffset(float(ui->xoff->value()), float(value));
    m_renderer.refresh();
}

void OffsetDlg::on_res_currentIndexChanged(int index)
{
    const int row = index >= 1 && index <= 5 ? index : 0;
    const QSize resolution = wizardResolution(row);
    m_renderer.setResolution(resolution.width(), resolution.height());
    m_renderer.setOrigin(offsetResolutions[row].origin.x(), offsetResolutions[row].origin.y());
    characterScale(0, m_first);
    // Still null when the constructor picks the resolution; on_projs_currentIndexChanged() scales
    // layer 1 later.
    if (m_second)
        characterScale(1, m_second);
    fitWizard(this, resolution.width(), offsetResolutions[row].height);
    m_renderer.refresh();
}

void OffsetDlg::on_anim1_currentIndexChanged(int index)
{
    fillFrames(ui->frame1, &m_first->animations, index);
    m_renderer.setLayerAnimation(0, uint(index));
    // An action without frames leaves the box empty and selects nothing, so frame 0 is set and
    // drawn by hand.
    on_frame1_currentIndexChanged(0);
}

void OffsetDlg::on_anim2_currentIndexChanged(int index)
{
    fillFrames(ui->frame2, m_second ? &m_second->animations : nullptr, index);
    m_renderer.setLayerAnimation(1, uint(index));
    on_frame2_currentIndexChanged(0);
}

void OffsetDlg::on_frame1_currentIndexChanged(int index)
{
    m_renderer.setLayerFrame(0, uint(index));
    m_renderer.refresh();
}

void OffsetDlg::on_frame2_currentIndexChanged(int index)
{
    m_renderer.setLayerFrame(1, uint(index));
    m_renderer.setSecondLayerFlip(ui->fliph->isChecked(), ui->flipv->isChecked());
    m_renderer.refresh();
}

void OffsetDlg::on_fliph_toggled(bool)
{
    on_frame2_currentIndexChanged(ui->frame2->currentIndex());
}

void OffsetDlg::on_flipv_toggled(bool)
{
    on_frame2_currentIndexChanged(ui->frame2->currentIndex());
}

void OffsetDlg::on_projs_currentIndexChanged(int index)
{
    // Outside the list (nothing chosen): the first project.
    m_second = index >= 0 && index < m_projects.size() ? m_projects.at(index) : m_first;
    // m_second is switched before the boxes are refilled, because refilling runs
    // on_anim2_currentIndexChanged(), which reads its frames.
    m_renderer.setLayerAnimations(1, &m_second->animations);
    m_renderer.setLayerSprites(1, &m_second->sprites);
    characterScale(1, m_second);
    ui->anim2->clear();
    fillActions(ui->anim2, m_second->animations);
    on_anim2_currentIndexChanged(0);
}
