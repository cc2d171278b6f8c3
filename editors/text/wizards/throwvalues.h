#pragma once
// What the throw creator gathers for the throw script.

#include <QList>

// Where the thrown character is bound in one frame of the thrown action.
struct ThrowBind
{
    double X = 75.0; // axis to axis, local units, positive to the right
    double Y = 0.0;  // positive downward
    int SprPriority = 0;
};

struct ThrowValues
{
    int StateDef = 0;
    // Action numbers; -1 when the project has no animations to choose from.
    int P1AnimStart = -1;
    int P1Anim = -1;
    // The elements of the throwing action: binds and release must fall
    // within them, an AnimElem past the last never fires.
    int P1AnimElemCount = 0;
    // The last element of the action lasts for ever (time -1): its AnimTime
    // never reaches 0, so the state ends as that element begins.
    bool P1AnimEndless = false;
    int P1AnimStartElemCount = 0;
    bool P1AnimStartEndless = false;
    int P2Anim = -1;
    int XVelocity = 0;
    int YVelocity = 0;
    QList<ThrowBind> binds; // one per frame of the thrown action, in frame order
};
