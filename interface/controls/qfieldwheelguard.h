#pragma once
// Keeps the mouse wheel from changing the fields of a scrolled area: over a
// spin box, combo box or slider without the focus the wheel scrolls the area,
// and the wheel no longer gives a field the focus. A field with the focus
// takes the wheel as before. Covers every field inside the area, those added
// later too.

#include <QObject>

class QWidget;

class QFieldWheelGuard : public QObject
{
public:
    // Guards the fields inside area, and is owned by it.
    explicit QFieldWheelGuard(QWidget* area);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Watches widget and everything inside it.
    void watch(QWidget* widget);
};
