#pragma once
// The status bar's four labels side by side, each an equal share of the
// row's width. The labels hold a fixed size, taken anew only when the row is
// resized or a label's font or style changes, never from a text: a new text
// repaints its label without laying out the window again, and no text can
// make the window wider than its screen (a longer one is elided).

#include <QWidget>

class QClickableLabel;

class QStatusLabels : public QWidget
{
    Q_OBJECT
public:
    static constexpr int Count = 4;

    explicit QStatusLabels(QWidget* parent = nullptr);

    QClickableLabel* label(int i) const { return (i >= 0 && i < Count) ? m_labels[i] : nullptr; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int rowHeight() const;
    void fit();

    QClickableLabel* m_labels[Count] = {};
};
