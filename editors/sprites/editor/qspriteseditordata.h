#pragma once
// What the sprite editor remembers of one sprite archive besides its current
// sprite (which the archive keeps itself): the onion skin.

struct QSpritesEditorData
{
    bool onionSkin = false;
    int onionSprite = 0;  // index of the sprite shown as the onion image
};
