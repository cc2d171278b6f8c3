/*
 * Keeps a sprite image's pixel rows in one static, shared cache and rebuilds the image from them
 * on request. The constructor stores the rows and remembers their id with the width, height and
 * format, which the cached bytes do not carry themselves. Replacing an image must therefore renew
 * rows and shape together.
 */
#include "sprites/undo/spriteundocopy.h"

#include "core/shared/qdatacache.h"

#include <cstring>

namespace {

QByteArray rowsOf(const QImage& image)
{
    if (image.isNull())
        return QByteArray();
    return QByteArray(reinterpret_cast<const char*>(image.constBits()), qsizetype(image.sizeInBytes()));
}

}

QDataCache& SpriteUndoCopy::cache()
{
    static QDataCache undoCache(QDataCache::TemporaryFile, QStringLiteral("sprUndo"), true, QDataCache::FastLevel);
    return undoCache;
}

SpriteUndoCopy::SpriteUndoCopy(const QImage& image)
{
    m_id = cache().add(rowsOf(image), true);
    setShape(image);
}

SpriteUndoCopy::~SpriteUndoCopy()
{
    // A default-constructed copy has id 0 and added no rows, so it has none to remove.
    if (m_id)
        cache().remove(m_id);
}

void SpriteUndoCopy::replace(const QImage& image)
{
    cache().replace(m_id, rowsOf(image), true);
    setShape(image);
}

void SpriteUndoCopy::setShape(const QImage& image)
{
    // A null image becomes 0 by 0, which image() answers without asking the cache.
    const bool empty = image.isNull();
    m_width = empty ? 0 : quint16(image.width());
    m_height = empty ? 0 : quint16(image.height());
    m_format = empty ? 0 : quint32(image.format());
}

QImage SpriteUndoCopy::image() const
{
    if (m_width == 0 || m_height == 0)
        return QImage();
    QByteArray rows;
    if (!cache().get(m_id, rows))
        return QImage();
    QImage image(m_width, m_height, QImage::Format(m_format));
    if (image.isNull() || rows.size() < image.sizeInBytes())
        return QImage(); // a damaged copy is not brought back half filled
    std::memcpy(image.bits(), rows.constData(), size_t(image.sizeInBytes()));
    return image;
}
