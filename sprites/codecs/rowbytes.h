#pragma once
// The pixel bytes of an image without the row padding: height rows of
// width × bytes-per-pixel bytes, one after the other. Where the rows have no
// padding the result is the image's own memory, not a copy: use it only while
// the image lives unchanged.

#include <QByteArray>
#include <QImage>

QByteArray packedRows(const QImage& image);
