/*
 * Swaps the roles of the inherited steps: apply() takes out, revert() restores.
 */
#include "media/sounds/undo/soundremove.h"

void SoundRemove::apply()
{
    takeOut();
}

void SoundRemove::revert()
{
    restore();
}
