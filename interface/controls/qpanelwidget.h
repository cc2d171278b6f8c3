#pragma once
// A side panel: a bold title centred in a band at its top, pages below it.
// Background and border come from the style sheet.

#include <QString>
#include <QWidget>

class QPanelWidget : public QWidget
{
    Q_OBJECT
public:
    explicit QPanelWidget(QWidget* parent = nullptr);
    ~QPanelWidget() override;

    QString title() const { return m_title; }
    int titleTop() const { return m_titleTop; }
    int titleHeight() const { return m_titleHeight; }
    // Values already scaled to the screen; no repaint is scheduled.
    void setTitleMetrics(int top, int height);

public slots:
    void setTitle(const QString& title);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
    int m_titleTop = 0;
    int m_titleHeight = 0;
};
