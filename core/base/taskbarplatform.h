#pragma once
// The system calls under the taskbar integration, kept apart from its logic
// so that the logic is the same, and tested, on every platform. Windows'
// shell taskbar list, Desktop Window Manager functions and GDI handles are
// passed as plain integers. A layer that never recognises the taskbar's
// announcement keeps the whole integration inert.

#include <QString>
#include <QtGui/qwindowdefs.h>

class QPixmap;

// Native window messages the integration answers.
enum : quint32 {
    TaskbarClose = 0x10,                   // WM_CLOSE
    TaskbarActivate = 0x06,                // WM_ACTIVATE
    TaskbarActive = 1,                     // WA_ACTIVE, the low word of its wParam
    TaskbarIconicThumbnail = 0x323,        // WM_DWMSENDICONICTHUMBNAIL
    TaskbarIconicLivePreview = 0x326,      // WM_DWMSENDICONICLIVEPREVIEWBITMAP
    TaskbarForceIconicRepresentation = 7,  // DWMWA_FORCE_ICONIC_REPRESENTATION
    TaskbarHasIconicBitmap = 10,           // DWMWA_HAS_ICONIC_BITMAP
};

// One native message as the layer reads it.
struct TaskbarMessage
{
    WId window = 0;
    quint32 id = 0;
    quintptr wParam = 0;
    qintptr lParam = 0;
};

// The shell's taskbar list object; deleting it releases it.
class TaskbarList
{
public:
    virtual ~TaskbarList() = default;

    virtual bool hrInit() = 0;
    virtual void setProgressValue(WId window, qint64 done, qint64 total) = 0;
    virtual void setProgressState(WId window, int state) = 0;
    virtual void registerTab(WId tab, WId window) = 0;
    virtual void unregisterTab(WId tab) = 0;
    // before 0: the end of the group.
    virtual void setTabOrder(WId tab, WId before) = 0;
    virtual void setTabActive(WId tab, WId window) = 0;
    // icon 0: no overlay.
    virtual void setOverlayIcon(WId window, quintptr icon, const QString& description) = 0;
};

class TaskbarPlatform
{
public:
    // The Desktop Window Manager functions, as loadDwm reports them found.
    enum DwmFunction {
        DwmInvalidateIconicBitmaps = 1,
        DwmSetIconicThumbnail = 2,
        DwmSetIconicLivePreviewBitmap = 4,
        DwmSetWindowAttribute = 8,
    };

    virtual ~TaskbarPlatform() = default;

    // The layer of this build; the caller owns it.
    static TaskbarPlatform* create();

    // 0 when the system gives no id.
    virtual quint32 registerWindowMessage(const QString& name) = 0;
    // False for anything that is not a message of this platform's windows.
    virtual bool decode(const void* message, TaskbarMessage* decoded) = 0;
    // Null when the shell offers none.
    virtual TaskbarList* createTaskbarList() = 0;

    // Loads the library; returns the DwmFunction bits found, 0 when it does not load.
    virtual int loadDwm() = 0;
    virtual void freeDwm() = 0;
    virtual void setWindowAttribute(WId window, quint32 attribute, bool value) = 0;
    virtual void setIconicThumbnail(WId window, quintptr bitmap) = 0;
    virtual void setIconicLivePreviewBitmap(WId window, quintptr bitmap) = 0;
    virtual void invalidateIconicBitmaps(WId window) = 0;

    // Handles the caller frees with deleteBitmap and destroyIcon; 0 for none.
    virtual quintptr toBitmap(const QPixmap& pixmap, bool premultipliedAlpha) = 0;
    virtual void deleteBitmap(quintptr bitmap) = 0;
    virtual quintptr toIcon(const QPixmap& pixmap) = 0;
    virtual void destroyIcon(quintptr icon) = 0;
};
