#pragma once
// What the thumbnails panel remembers of one project: the sprite group it
// shows. Negative until one is chosen.

struct QThumbnailsData
{
    int group = -1;
};
