#pragma once
// The margin of the code editor (line numbers and the fold column). It draws
// and handles nothing itself: every paint, mouse and leave event goes to the
// editor, and a wheel turn scrolls the editor's text.

#include <QWidget>

class QTextEditor;

class QEditorExtraArea : public QWidget
{
public:
    explicit QEditorExtraArea(QTextEditor* editor);

    QSize sizeHint() const override;

    QTextEditor* const editor;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
