#pragma once
// A label that reports a left-button press; the status bar is made of four.
// It may keep to the width of the widest text it has shown: then it holds a
// fixed size, so a new text repaints the label without laying out its
// parent again (the status bar's line and column change on every cursor
// move), and it widens again when its font or style changes.

#include <QLabel>

class QClickableLabel : public QLabel
{
    Q_OBJECT
public:
    QClickableLabel();

    // Widens the label to its text when that is wider than the label, never
    // narrowing it; a text no longer than one measured before is not
    // measured again. From now on a font or style change, or the polish that
    // gives the label its style sheet's font, refits it too.
    void fitText();

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    // Fits the label to its text, and counts the text's length as the
    // longest measured.
    void measure();

    bool m_fitsText = false;
    qsizetype m_longestText = -1;
};
