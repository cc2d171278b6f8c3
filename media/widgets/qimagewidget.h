#pragma once
// An image, usually an indexed sprite, drawn at a zoom factor; a press or a
// drag on an indexed image reports the palette index under the pointer. The
// colours shown can be replaced by any palette without touching the pixels.

#include <QImage>
#include <QWidget>

#include "sprites/palettes/qrgbpal.h"

class QImageWidget : public QWidget
{
    Q_OBJECT
public:
    explicit QImageWidget(QWidget* parent = nullptr);

    void setImage(const QImage& image);
    // The image as last set, with its own colour table.
    const QImage& image() const { return m_source; }
    // The image as drawn: the same pixels over the last colour table set.
    const QImage& shownImage() const { return m_shown; }
    void setZoom(float z);
    float zoom() const { return m_zoom; }
    void setColorTable(const QRGBPal& palette);

signals:
    void colorClicked(uchar index, bool left);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void pick(const QPointF& pos);

    QImage m_source;
    QImage m_shown;
    float m_zoom = 1.0f;
    Qt::MouseButton m_lastButton = Qt::NoButton;
};
