#pragma once
// What the animation editor remembers of one project's animations: the
// action and frame it shows. A value outside the list means none.

struct QAnimationsEditorData
{
    int currentAction = 0;
    int currentFrame = 0;
};
