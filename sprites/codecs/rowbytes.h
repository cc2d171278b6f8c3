#pragma once
// The pixel bytes of an image without the row padding: height rows of
// width × bytes-per-pixel bytes, one after the other.

#include <QByteArray>
#include <QImage>

QByteArray packedRows(const QImage& image);
