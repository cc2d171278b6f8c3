#pragma once
// A colour swatch of the image editor's tool bar; a translucent colour shows
// a checkerboard through it.

#include <QColor>
#include <QRgb>
#include <QWidget>

class ImgEditColor : public QWidget
{
    Q_OBJECT
public:
    explicit ImgEditColor(QWidget* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(QRgb value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color; // invalid until the first colour: only the edge shows
};
