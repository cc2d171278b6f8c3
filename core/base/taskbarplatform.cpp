#include "core/base/taskbarplatform.h"

#include "core/base/nulltaskbarplatform.h"

TaskbarPlatform* TaskbarPlatform::create()
{
    // This build runs where no Windows taskbar exists.
    return new NullTaskbarPlatform;
}
