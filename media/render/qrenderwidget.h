/*
 * Shows a renderer in an ordinary QWidget, where painting starts in paintEvent().
 */
#pragma once
// Raster host of a renderer.

#include <QWidget>

#include "media/render/qrenderhost.h"

class QRenderWidget : public QRenderHost<QWidget>
{
    Q_OBJECT
public:
    QRenderWidget(QRenderer* renderer, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
