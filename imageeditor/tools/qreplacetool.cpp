/*
 * Recolours pixels by the pairs in the remap grid while the base pen guides the stroke. The press
 * copies the layer, apply() reads indices from that copy, and the release drops it. Palette clicks
 * and Control picks both fill the grid through paletteClick().
 */
#include "imageeditor/tools/qreplacetool.h"

#include "imageeditor/layers/qimagelayer.h"
#include "imageeditor/painters/qimagepainter.h"
#include "imageeditor/qimagecanvas.h"
#include "imageeditor/qimagepalette.h"
#include "imageeditor/tools/qpalremapwidget.h"

#include <QSlider>
#include <QVBoxLayout>

QReplaceTool::QReplaceTool(QImageCanvas* canvas) : QBasePenTool(canvas)
{
    auto* options = new QWidget;
    options->setFixedHeight(200);
    auto* layout = new QVBoxLayout(options);
    layout->setSpacing(8);
    m_remapGrid = new QPalRemapWidget(options);
    // Two columns by five rows of 12-pixel cells.
    m_remapGrid->setFixedSize(24, 60);
    layout->addWidget(m_remapGrid);
    layout->addWidget(createSlider(options));
    setOptionWidget(options);
    connect(canvas->palette(), &QImagePalette::paletteChanged, this, &QReplaceTool::palChanged);
    // The signal reports only later changes, so the grid gets its first colours here.
    palChanged();
}

void QReplaceTool::mousePress(QImageToolEvent& event, QCursor& cursor)
{
    // Taken before the base class handles the press, so the copy holds no pixel of this stroke.
    m_strokeStart = m_canvas->currentLayer() ? m_canvas->currentLayer()->image() : QImage();
    QBasePenTool::mousePress(event, cursor);
}

void QReplaceTool::mouseRelease(QImageToolEvent& event, QCursor& cursor)
{
    QBasePenTool::mouseRelease(event, cursor);
    m_strokeStart = QImage();
}

void QReplaceTool::apply(const QPoint& p, QImagePainter* painter)
{
    if (m_control) {
        // Off the picture there is no pixel whose colour could be taken.
        if (onCanvas(m_lastPoint))
            paletteClick(!m_leftButton, painter->indexAt(m_lastPoint));
        return;
    }
    // With pairs 3 to 7 and 7 to 9, a left stroke turns 3 into 7, and an overlapping dab still
    // reads 3, so it never goes on to 9.
    for (int i = 0; i < QPalRemapWidget::RowCount; ++i) {
        const uchar from = uchar(m_remapGrid->source(i));
        const uchar to = uchar(m_remapGrid->target(i));
        if (m_leftButton)
            painter->setRemap(from, to);
        else
            painter->setRemap(to, from);
    }
    painter->setRemapSource(&m_strokeStart);
    dabOrLine(p, painter);
    // The painter is handed in from outside, so it must not keep the pointer or the pairs after
    // this call.
    painter->setRemapSource(nullptr);
    painter->clearRemap();
}

bool QReplaceTool::paletteClick(bool rightButton, uchar index)
{
    const uchar row = m_remapGrid->currentRow();
    // A right click on 12 turns the pair (4, 9) into (4, 12); otherwise it becomes (12, 9).
    const uchar source = rightButton ? uchar(m_remapGrid->source(row)) : index;
    const uchar target = rightButton ? index : uchar(m_remapGrid->target(row));
    m_remapGrid->setRemap(row, source, target);
    m_remapGrid->update();
    return true;
}

void QReplaceTool::palChanged()
{
    m_remapGrid->setColors(m_canvas->palette()->colors());
    m_remapGrid->update();
}
