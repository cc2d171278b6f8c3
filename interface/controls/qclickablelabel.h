#pragma once
// A label that reports a left-button press; the status bar is made of four.
// A text wider than the label is shown cut with an ellipsis, and its tooltip
// is then the whole text; text() is always the whole text.

#include <QLabel>

class QClickableLabel : public QLabel
{
    Q_OBJECT
public:
    QClickableLabel();

    // The text as painted: text() itself, or its start with an ellipsis
    // when it does not fit the label.
    QString shownText() const;
    bool isElided() const { return shownText() != text(); }

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    QRect textArea() const;
};
