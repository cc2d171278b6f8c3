/*
 * Previews a palette effect on one sprite, animated by a timer. Widget changes reach the fields
 * through slots, values() gathers the fields, and each timeout applies them to the sprite's base
 * palette at the current tick and recolours the preview. Loading a preset, restoring the defaults
 * or picking another sprite stops the timer, sets the tick to 0 and starts it again, so the effect
 * replays from its beginning.
 */
#include "editors/text/wizards/palfxdlg.h"

#include "editors/text/wizards/palfxeffect.h"
#include "editors/text/wizards/qpalfxmodel.h"
#include "media/widgets/qimagewidget.h"
#include "sprites/palettes/qrgbpalette.h"
#include "sprites/qsprites.h"

#include "ui_palfxdlg.h"

PalFXDlg::PalFXDlg(QWidget* parent, QSprites* sprites, const QString& presetsFolder)
    : QDialog(parent), ui(new Ui::PalFXDlg), m_sprites(sprites), m_presetsPath(presetsFolder)
{
    ui->setupUi(this);
    adjustSize();
    m_presets = new QPalFXModel(ui->templates, m_presetsPath);
    ui->templates->setModel(m_presets);
    m_preview = new QImageWidget(ui->box);
    ui->box->setWidget(m_preview);

    connect(ui->templates, &QListView::doubleClicked, this, &PalFXDlg::templClick);
    connect(ui->def, &QPushButton::clicked, this, &PalFXDlg::defClicked);
    connect(ui->sel, &QScrollBar::valueChanged, this, &PalFXDlg::selChanged);
    connect(&m_timer, &QTimer::timeout, this, &PalFXDlg::timerOut);
    const struct
    {
        QSpinBox* box;
        void (PalFXDlg::*slot)(int);
    } values[] = {
        {ui->addR, &PalFXDlg::aRChanged}, {ui->addG, &PalFXDlg::aGChanged}, {ui->addB, &PalFXDlg::aBChanged},
        {ui->mulR, &PalFXDlg::mRChanged}, {ui->mulG, &PalFXDlg::mGChanged}, {ui->mulB, &PalFXDlg::mBChanged},
        {ui->sinR, &PalFXDlg::sRChanged}, {ui->sinG, &PalFXDlg::sGChanged}, {ui->sinB, &PalFXDlg::sBChanged},
        {ui->period, &PalFXDlg::pChanged}, {ui->color, &PalFXDlg::cChanged},
    };
    for (const auto& value : values)
        connect(value.box, &QSpinBox::valueChanged, this, value.slot);
    connect(ui->invert, &QCheckBox::toggled, this, &PalFXDlg::iChanged);

    m_timer.setInterval(16);
    m_timer.setSingleShot(false);
    const int count = m_sprites ? m_sprites->count() : 0;
    // The bar counts from 0: five sprites give 0 to 4, and none gives 0, which the label shows as
    // "1 / 1".
    ui->sel->setMaximum(count > 0 ? count - 1 : 0);
    defClicked();
    ui->sel->setValue(m_sprites ? int(m_sprites->index()) : 0);
    // Setting the bar to 0 when it already stands there sends no signal, so the first sprite is
    // loaded by hand.
    selChanged(ui->sel->value());
}

PalFXDlg::~PalFXDlg()
{
    m_timer.stop();
    delete ui;
}

void PalFXDlg::on_horizontalSlider_valueChanged(int value)
{
    if (value < 0)
        return;
    // Steps 0 and 1 shrink to a quarter and a half; from 2 on the zoom is the step less one, so 2
    // gives 1 and 5 gives 4.
    m_preview->setZoom(value == 0 ? 0.25f : value == 1 ? 0.5f : float(value - 1));
}

void PalFXDlg::on_pushButton_2_clicked()
{
    accept();
}

PalFXValues PalFXDlg::values() const
{
    PalFXValues values;
    values.add[0] = addRed;
    values.add[1] = addGreen;
    values.add[2] = addBlue;
    values.mul[0] = mulRed;
    values.mul[1] = mulGreen;
    values.mul[2] = mulBlue;
    values.sinAdd[0] = sinRed;
    values.sinAdd[1] = sinGreen;
    values.sinAdd[2] = sinBlue;
    values.period = sinPeriod;
    values.color = colorAmount;
    values.invert = invertColors;
    return values;
}

void PalFXDlg::showValues(const PalFXValues& values)
{
    // Through the widgets: each clamps its value and stores it with its slot.
    QSpinBox* const boxes[3][3] = {
        {ui->addR, ui->addG, ui->addB}, {ui->mulR, ui->mulG, ui->mulB}, {ui->sinR, ui->sinG, ui->sinB}};
    for (int c = 0; c < 3; ++c) {
        // A box signals only when its value changes, so a field whose box already holds the value
        // is left as it is.
        boxes[0][c]->setValue(values.add[c]);
        boxes[1][c]->setValue(values.mul[c]);
        boxes[2][c]->setValue(values.sinAdd[c]);
    }
    ui->period->setValue(values.period);
    ui->color->setValue(values.color);
    ui->invert->setChecked(values.invert);
}

void PalFXDlg::templClick(const QModelIndex& index)
{
    m_timer.stop();
    m_tick = 0;
    if (index.isValid() && index.row() < m_presets->names.size()) {
        // Only a preset that loads reaches the widgets; after a failure the values stay and just
        // the tick restarts.
        PalFXValues preset = values();
        const QString path = m_presetsPath + QLatin1Char('/') + m_presets->names.at(index.row()) + QStringLiteral(".xml");
        if (loadPalFXPreset(path, preset))
            showValues(preset);
    }
    m_timer.start();
}

void PalFXDlg::defClicked()
{
    m_timer.stop();
    m_tick = 0;
    showValues(PalFXValues());
    m_timer.start();
}

void PalFXDlg::selChanged(int index)
{
    if (index < 0)
        return;
    m_timer.stop();
    m_tick = 0;
    const QImage image = m_sprites ? m_sprites->image(uint(index), -1) : QImage();
    m_preview->setImage(image);
    QRGBPalette::fromColorTable(image.colorTable(), m_basePalette);
    ui->label->setText(QStringLiteral("%1 / %2").arg(ui->sel->value() + 1).arg(ui->sel->maximum() + 1));
    m_timer.start();
}

void PalFXDlg::timerOut()
{
    // Each step starts from the stored base palette, not from the colours last shown, so changes
    // do not pile up from tick to tick. The values are read afresh, so an edit shows at the next
    // timeout.
    m_preview->setColorTable(palFXStep(m_basePalette, values(), m_tick));
    ++m_tick;
}
