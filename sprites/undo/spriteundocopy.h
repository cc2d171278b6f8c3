#pragma once
// A copy of a sprite image's pixel rows kept by an undo command in the
// process-wide undo cache, with the width, height and format to rebuild it.
// Colour tables are not kept: a sprite's palette index belongs to its info.

#include <QImage>

class QDataCache;

class SpriteUndoCopy
{
public:
    SpriteUndoCopy() = default;
    explicit SpriteUndoCopy(const QImage& image);
    ~SpriteUndoCopy();
    SpriteUndoCopy(const SpriteUndoCopy&) = delete;
    SpriteUndoCopy& operator=(const SpriteUndoCopy&) = delete;

    // The kept image; null for an empty copy or a cache miss.
    QImage image() const;
    // Keeps another image under the same id.
    void replace(const QImage& image);

    // "sprUndo": shared by the sprite undo commands of every open project,
    // which is safe because ids are unique across caches.
    static QDataCache& cache();

private:
    void setShape(const QImage& image);

    quint32 m_id = 0;
    quint16 m_width = 0;
    quint16 m_height = 0;
    quint32 m_format = 0;
};
