#include "app/core/taskbarplatform.h"

#include "app/core/nulltaskbarplatform.h"

TaskbarPlatform* TaskbarPlatform::create()
{
    // This build runs where no Windows taskbar exists.
    return new NullTaskbarPlatform;
}
