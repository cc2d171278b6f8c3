#pragma once
// The invisible window that stands for one project tab towards the taskbar:
// the shell shows its title and icon as a thumbnail of the main window's
// group and sends it the thumbnail's clicks, close requests and image
// requests, which it hands to its taskbar object.

#include <QPixmap>
#include <QWidget>

class QWin7Taskbar;

class QWin7TabWidget : public QWidget
{
public:
    explicit QWin7TabWidget(QWin7Taskbar* owner);
    ~QWin7TabWidget() override;

    // A null image makes every thumbnail request ask the controller.
    QPixmap image;

protected:
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    QWin7Taskbar* m_owner;
};
