#pragma once
// A sound removed from a row; undo puts back its sample, group and number.

#include "media/sounds/undo/soundinsert.h"

class SoundRemove : public SoundInsert
{
public:
    using SoundInsert::SoundInsert;

protected:
    void apply() override;
    void revert() override;
};
