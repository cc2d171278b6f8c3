#pragma once
// The taskbar layer of platforms without the Windows taskbar: no message is
// ever the taskbar's, so no taskbar list is made and every operation of the
// integration stays without effect.

#include "core/base/taskbarplatform.h"

class NullTaskbarPlatform : public TaskbarPlatform
{
public:
    quint32 registerWindowMessage(const QString&) override { return 0; }
    bool decode(const void*, TaskbarMessage*) override { return false; }
    TaskbarList* createTaskbarList() override { return nullptr; }
    int loadDwm() override { return 0; }
    void freeDwm() override {}
    void setWindowAttribute(WId, quint32, bool) override {}
    void setIconicThumbnail(WId, quintptr) override {}
    void setIconicLivePreviewBitmap(WId, quintptr) override {}
    void invalidateIconicBitmaps(WId) override {}
    quintptr toBitmap(const QPixmap&, bool) override { return 0; }
    void deleteBitmap(quintptr) override {}
    quintptr toIcon(const QPixmap&) override { return 0; }
    void destroyIcon(quintptr) override {}
};
