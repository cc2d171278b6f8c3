/*
 * Scales, rotates, places and trims images of 8-bit indexed or 32-bit pixels. scaleImage picks the
 * algorithm by mode; the EPX and hq modes magnify by a whole factor first and then go through
 * finish, which calls scaleImage again to reach the exact target. Indexed images stay indexed:
 * nearest and EPX copy indices, while bilinear and hq mix colours and look up the closest palette
 * entry. The magnifying modes report their rows to the progress callback, and a false answer ends
 * them with a null image.
 */
#include "sprites/imaging/imagetransforms.h"

#include "scaling/hqx.h"
#include "sprites/palettes/qrgbpalette.h"

#include <QtMath>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

bool isIndexed(const QImage& image)
{
    return image.format() == QImage::Format_Indexed8;
}

int bytesPerPixel(const QImage& image)
{
    return isIndexed(image) ? 1 : 4;
}

// Nearest palette entry of a colour; the palette is only read.
class NearestEntry
{
public:
    // QRGBPalette is built on a non-const pointer, hence the cast; nearestColor is the one call
    // made through it.
    explicit NearestEntry(const QRGBPal& palette) : m_view(const_cast<QRGBPal*>(&palette)) {}
    uchar operator()(const QRGBA& c) const { return m_view.nearestColor(c); }

private:
    QRGBPalette m_view;
};

// The transforms work on 8-bit indexed and 32-bit pixels; any other layout is
// brought to 32-bit ARGB first so no pixel is read with the wrong width.
QImage supported(const QImage& image)
{
    if (image.format() == QImage::Format_Indexed8 || image.depth() == 32)
        return image;
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

QImage scaleImage(const QImage& image, const QSize& target, const QRGBPal& palette, int mode,
                  const TransformProgress& progress)
{
    switch (mode) {
    case ScaleNearest:
        return scaleNearest(image, target);
    case ScaleBilinear:
        return scaleBilinear(image, target, palette);
    case ScaleEpxNearest:
        return scaleScaleNx(image, target, palette, ScaleNearest, progress);
    case ScaleEpxBilinear:
        return scaleScaleNx(image, target, palette, ScaleBilinear, progress);
    case ScaleHqNearest:
        return scaleHqx(image, target, palette, ScaleNearest, progress);
    case ScaleHqBilinear:
        return scaleHqx(image, target, palette, ScaleBilinear, progress);
    default:
        return QImage();
    }
}

QImage scaleNearest(const QImage& source, const QSize& target)
{
    const QImage image = supported(source);
    const int w = image.width(), h = image.height();
    const int W = target.width(), H = target.height();
    if (image.isNull() || W <= 0 || H <= 0)
        return QImage();
    QImage result(W, H, image.format());
    if (result.isNull())
        return result;
    const int B = bytesPerPixel(image);
    // Steps are 16.16 fixed point, and the + 1 makes up for the division rounding down. Scaling 2
    // pixels to 6 gives 21845 without it, and x = 3 would reach 65535 and read pixel 0; with 21846
    // it reaches 65538 and reads pixel 1.
    const qint64 stepX = (qint64(w) << 16) / W + 1;
    const qint64 stepY = (qint64(h) << 16) / H + 1;
    // The + 1 of the step can carry a position past the last source pixel at
    // large magnifications; it is held at the edge.
    for (int y = 0; y < H; ++y) {
        const int sy = int(qMin<qint64>((y * stepY) >> 16, h - 1));
        const uchar* src = image.constScanLine(sy);
        uchar* dst = result.scanLine(y);
        for (int x = 0; x < W; ++x) {
            const int sx = int(qMin<qint64>((x * stepX) >> 16, w - 1));
            std::memcpy(dst + x * B, src + sx * B, size_t(B));
        }
    }
    return result;
}

QImage scaleBilinear(const QImage& source, const QSize& target, const QRGBPal& palette)
{
    const QImage image = supported(source);
    const int w = image.width(), h = image.height();
    const int W = target.width(), H = target.height();
    if (image.isNull() || W <= 0 || H <= 0)
        return QImage();
    QImage result(W, H, image.format());
    if (result.isNull())
        return result;
    const bool indexed = isIndexed(image);
    const NearestEntry nearest(palette);
    const double rx = double(w) / W;
    const double ry = double(h) / H;
    // Indices are resolved through the palette argument, not the image's own colour table, because
    // indices cannot be blended.
    auto corner = [&](int x, int y) -> QRGBA {
        if (indexed)
            return palette[image.constScanLine(y)[x]];
        return QRGBA(reinterpret_cast<const QRgb*>(image.constScanLine(y))[x]);
    };
    for (int y = 0; y < H; ++y) {
        const double fy = ry * y;
        const int y0 = int(std::floor(fy));
        // In the last row the lower neighbour is the row itself, so nothing outside the image is
        // read; x1 does the same for the last column.
        const int y1 = y0 + 1 < h ? y0 + 1 : y0;
        const double dy = fy - y0;
        uchar* dst = result.scanLine(y);
        for (int x = 0; x < W; ++x) {
            const double fx = rx * x;
            const int x0 = int(std::floor(fx));
            const int x1 = x0 + 1 < w ? x0 + 1 : x0;
            const double dx = fx - x0;
            const QRGBA a = corner(x0, y0), b = corner(x1, y0), c = corner(x0, y1), d = corner(x1, y1);
            // Blends along x first, then along y, cutting to an integer each time. With tl 100, tr
            // 200 and dx 0.5 the top is 150; with a bottom of 50 and dy 0.25 the result is 125.
            auto mix = [&](uchar tl, uchar tr, uchar bl, uchar br) {
                const int top = int(dx * tr + (1 - dx) * tl) & 0xFF;
                const int bottom = int(dx * br + (1 - dx) * bl) & 0xFF;
                return uchar(int(dy * bottom + (1 - dy) * top));
            };
            const QRGBA v(mix(a.red, b.red, c.red, d.red), mix(a.green, b.green, c.green, d.green),
                          mix(a.blue, b.blue, c.blue, d.blue), mix(a.alpha, b.alpha, c.alpha, d.alpha));
            if (indexed)
                dst[x] = nearest(v);
            else
                reinterpret_cast<QRgb*>(dst)[x] = v.toQRgb();
        }
    }
    return result;
}

namespace {

// Gives e for a position outside the image. Pixel must match the image's depth, which magnify
// checks before it calls this.
template <typename Pixel>
Pixel at(const QImage& image, int x, int y, Pixel e)
{
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
        return e;
    return reinterpret_cast<const Pixel*>(image.constScanLine(y))[x];
}

// Where the rows of one pass stand among the rows of every pass of a scale,
// for the caller's progress.
struct PassSpan
{
    const TransformProgress* progress = nullptr;
    qint64 before = 0;
    qint64 total = 0;
    // A missing pointer and an empty function both mean go on. before moves the rows of a later
    // pass behind those of the earlier one.
    bool tell(qint64 done) const { return !progress || !*progress || (*progress)(before + done, total); }
};

// Runs an N × N block rule over every source pixel. The rule gets the 3 × 3
// neighbourhood (outside pixels count as the centre) and fills the block.
template <typename Pixel, int N, typename Rule>
QImage magnify(const QImage& source, Rule rule, const PassSpan& span = {})
{
    const QImage image = supported(source);
    // A rule for bytes must not run on 32-bit pixels or the other way round, so scale2xIndexed and
    // its siblings give a null image for the wrong depth.
    if (image.depth() != int(sizeof(Pixel)) * 8)
        return QImage();
    const int w = image.width(), h = image.height();
    QImage out(w * N, h * N, image.format());
    if (out.isNull())
        return out;
    // Bands of about a million output pixels, between which the caller hears how far it got.
    const int band = qMax(1, (1 << 20) / qMax(1, N * N * w));
    for (int y = 0; y < h; ++y) {
        // Asked first at y = 0, so the caller can stop before any work. At a width of 256 and N =
        // 2 a band is 1024 source rows.
        if (y % band == 0 && !span.tell(y))
            return QImage();
        // The N output rows that one source row fills: with N = 3, row 2 fills rows 6, 7 and 8.
        Pixel* rows[N];
        for (int i = 0; i < N; ++i)
            rows[i] = reinterpret_cast<Pixel*>(out.scanLine(N * y + i));
        for (int x = 0; x < w; ++x) {
            const Pixel E = at<Pixel>(image, x, y, 0);
            // Filled row by row, so n[4] is the centre and n[5], at x + 1 and y, its right
            // neighbour.
            Pixel n[9];
            for (int j = 0; j < 9; ++j)
                n[j] = at(image, x - 1 + j % 3, y - 1 + j / 3, E);
            Pixel e[N * N];
            // The rules write only some cells, and none where their outer condition fails, so the
            // block must start as copies of the centre. scale3xRule leaves its middle cell e[4] to
            // this.
            std::fill(e, e + N * N, E);
            rule(n, e);
            for (int i = 0; i < N; ++i)
                for (int j = 0; j < N; ++j)
                    rows[i][N * x + j] = e[N * i + j];
        }
    }
    return out;
}

// Neighbours A B C / D E F / G H I.
template <typename Pixel>
void scale2xRule(const Pixel* n, Pixel* e)
{
    const Pixel B = n[1], D = n[3], E = n[4], F = n[5], H = n[7];
    // A corner takes the colour of the two neighbours beside it when these are equal. With B = D =
    // 5 and E = F = H = 1 the block becomes 5 1 / 1 1. Values are only compared and copied, so the
    // rule works on palette indices as well as on colours.
    if (B != H && D != F) {
        e[0] = D == B ? D : E;
        e[1] = B == F ? F : E;
        e[2] = D == H ? D : E;
        e[3] = H == F ? F : E;
    }
}

template <typename Pixel>
void scale3xRule(const Pixel* n, Pixel* e)
{
    const Pixel A = n[0], B = n[1], C = n[2], D = n[3], E = n[4], F = n[5], G = n[6], H = n[7], I = n[8];
    // Corners follow the rule of scale2xRule. A cell between two corners changes only when a
    // corner beside it has equal neighbours and the diagonal pixel on the other side differs from
    // the centre: with D = B = 5, F = H = E = 1, e[1] becomes 5 for C = 2 but stays 1 for C = 1.
    if (B != H && D != F) {
        e[0] = D == B ? D : E;
        e[1] = (D == B && E != C) || (B == F && E != A) ? B : E;
        e[2] = B == F ? F : E;
        e[3] = (D == B && E != G) || (D == H && E != A) ? D : E;
        e[5] = (B == F && E != I) || (H == F && E != C) ? F : E;
        e[6] = D == H ? D : E;
        e[7] = (D == H && E != I) || (H == F && E != G) ? H : E;
        e[8] = H == F ? F : E;
    }
}

template <typename Pixel>
QImage scale2x(const QImage& source, const PassSpan& span = {})
{
    return magnify<Pixel, 2>(source, scale2xRule<Pixel>, span);
}

template <typename Pixel>
QImage scale3x(const QImage& source, const PassSpan& span = {})
{
    return magnify<Pixel, 3>(source, scale3xRule<Pixel>, span);
}

// The factor of the EPX and hq filters: the larger ratio rounded up to 2, 3 or 4.
int magnifyFactor(const QSize& source, const QSize& target)
{
    // From 100 × 100 to 250 × 120 the larger ratio is 2.5 and the factor 3. Ratios below 2,
    // shrinking included, still give 2, and those above 4 stay at 4; finish covers the difference.
    const float f = qMax(float(target.width()) / float(source.width()),
                         float(target.height()) / float(source.height()));
    return f > 3 ? 4 : f > 2 ? 3 : 2;
}

QImage finish(const QImage& image, const QSize& target, const QRGBPal& palette, int finalMode)
{
    // A null image is handed on, so a failed or stopped magnification stays null.
    if (image.isNull() || image.size() == target)
        return image;
    // Any mode but bilinear becomes nearest. Neither of the two magnifies or returns to finish, so
    // the recursion ends here.
    return scaleImage(image, target, palette, finalMode == ScaleBilinear ? ScaleBilinear : ScaleNearest);
}

} // namespace

QImage scale2xIndexed(const QImage& image)
{
    return scale2x<uchar>(image);
}

QImage scale2xRgb(const QImage& image)
{
    return scale2x<quint32>(image);
}

QImage scale3xIndexed(const QImage& image)
{
    return scale3x<uchar>(image);
}

QImage scale3xRgb(const QImage& image)
{
    return scale3x<quint32>(image);
}

QImage scaleScaleNx(const QImage& source, const QSize& target, const QRGBPal& palette, int finalMode,
                    const TransformProgress& progress)
{
    const QImage image = supported(source);
    if (image.isNull() || target.isEmpty())
        return QImage();
    const bool indexed = isIndexed(image);
    const auto twice = [indexed](const QImage& from, const PassSpan& span) {
        return indexed ? scale2x<uchar>(from, span) : scale2x<quint32>(from, span);
    };
    const qint64 h = image.height();
    const int factor = magnifyFactor(image.size(), target);
    // Twice twice: the second pass has twice the rows of the first.
    const PassSpan all{&progress, 0, factor == 4 ? 3 * h : h};
    QImage out;
    // With 100 source rows the first pass counts from 0 and the second, over 200 rows, from 100,
    // both out of 300. The second does not start when the first was stopped.
    if (factor == 4) {
        out = twice(image, all);
        if (!out.isNull())
            out = twice(out, {&progress, h, all.total});
    } else if (factor == 3) {
        out = indexed ? scale3x<uchar>(image, all) : scale3x<quint32>(image, all);
    } else {
        out = twice(image, all);
    }
    // The passes report only the start of a band, so the full count is told here. A false answer
    // still discards the finished image.
    if (out.isNull() || !all.tell(all.total))
        return QImage();
    return finish(out, target, palette, finalMode);
}

QImage scaleHqx(const QImage& image, const QSize& target, const QRGBPal& palette, int finalMode,
                const TransformProgress& progress)
{
    if (image.isNull() || target.isEmpty())
        return QImage();
    const int w = image.width(), h = image.height();
    QImage argb = image;
    // The filters work on colours, so the indices get the given palette before the conversion. The
    // change is made on a copy and the caller's image keeps its table.
    if (isIndexed(argb))
        argb.setColorTable(QRGBPalette::colorTable(palette));
    argb = argb.convertToFormat(QImage::Format_ARGB32);
    if (argb.isNull())
        return QImage();
    // The filter is given no row length for the source, so the rows are laid end to end.
    std::vector<quint32> source(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        std::memcpy(source.data() + size_t(y) * w, argb.constScanLine(y), size_t(w) * 4);

    const int N = magnifyFactor(image.size(), target);
    std::vector<quint32> output(size_t(N) * w * size_t(N) * h);
    auto filter = N == 4 ? hq4xRows : N == 3 ? hq3xRows : hq2xRows;
    // Bands of about a million output pixels, between which the caller hears how far it got.
    const int band = qMax(1, (1 << 20) / (N * N * w));
    for (int y = 0; y < h; y += band) {
        if (progress && !progress(y, h))
            return QImage();
        // Each call gets the whole source and output, with the band as a range of source rows
        // whose end is exclusive. N * w * 4 is the length of an output row in bytes.
        filter(source.data(), output.data(), w, h, N * w * 4, y, qMin(h, y + band));
    }
    if (progress && !progress(h, h))
        return QImage();

    QImage out(N * w, N * h, image.format());
    if (out.isNull())
        return out;
    // The filter's output is colours, so an indexed result needs a palette search for each pixel.
    if (isIndexed(image)) {
        const NearestEntry nearest(palette);
        for (int y = 0; y < N * h; ++y) {
            uchar* dst = out.scanLine(y);
            const quint32* src = output.data() + size_t(y) * N * w;
            for (int x = 0; x < N * w; ++x)
                dst[x] = nearest(QRGBA(QRgb(src[x])));
        }
    } else {
        for (int y = 0; y < N * h; ++y)
            std::memcpy(out.scanLine(y), output.data() + size_t(y) * N * w, size_t(N) * w * 4);
    }
    return finish(out, target, palette, finalMode);
}

qint64 scaleWorkBytes(const QSize& source, const QSize& target, int bytesPerPixel, int mode)
{
    if (!magnifiesFirst(mode) || source.isEmpty() || target.isEmpty())
        return 0;
    const qint64 pixels = qint64(source.width()) * source.height();
    // For 64 × 64 pixels of 4 bytes, EPX by 4 counts 20 × 4096 × 4 = 327680 bytes. For hq by 2 on
    // 8-bit pixels it is 4096 × 8 for the two copies plus 4 × 4096 × 5 for the two outputs, 114688
    // bytes.
    const qint64 n = magnifyFactor(source, target);
    // EPX by 4 is EPX by 2 twice: both magnified images are there at once.
    if (mode == ScaleEpxNearest || mode == ScaleEpxBilinear)
        return (n == 4 ? 4 + 16 : n * n) * pixels * bytesPerPixel;
    // The ARGB copy and the filter's packed source, then the filter's output
    // and the magnified image in the source's format.
    return pixels * 4 * 2 + n * n * pixels * (4 + bytesPerPixel);
}

QImage placeImage(const QImage& source, const QSize& size, const QPoint& offset, quint32 fill)
{
    const QImage image = supported(source);
    // A null source has no valid format, so the result is null as well.
    QImage result(size, image.format());
    if (result.isNull())
        return result;
    const bool indexed = isIndexed(image);
    // fill is a palette index for an indexed image, of which the low byte counts, and a whole
    // pixel value otherwise.
    if (indexed)
        result.fill(uint(fill & 0xFF));
    else
        result.fill(fill);
    // The offset may be negative: an image 10 wide at -3 in a result 5 wide covers columns 0 to 4,
    // read from source columns 3 to 7. Without an overlap the rectangle is empty and the loop does
    // not run.
    const QRect overlap = QRect(offset, image.size()).intersected(result.rect());
    const int B = bytesPerPixel(image);
    for (int y = overlap.top(); y <= overlap.bottom(); ++y) {
        const uchar* from = image.constScanLine(y - offset.y()) + (overlap.left() - offset.x()) * B;
        uchar* to = result.scanLine(y) + overlap.left() * B;
        std::memcpy(to, from, size_t(overlap.width()) * size_t(B));
    }
    return result;
}

namespace {

// The size of the rotated image's bounding box, and its top-left corner.
QSize rotatedCorners(const QSize& size, float angle, float& minX, float& minY)
{
    const float c = float(std::cos(double(angle)));
    const float s = float(std::sin(double(angle)));
    const float w = float(size.width()), h = float(size.height());
    // The corners (0, 0), (w, 0), (0, h) and (w, h), turned about the origin by an angle in
    // radians. As the origin is one of them, minX and minY are never above 0.
    const float xs[4] = {0, c * w, -s * h, c * w - s * h};
    const float ys[4] = {0, s * w, c * h, s * w + c * h};
    minX = xs[0];
    minY = ys[0];
    float maxX = xs[0], maxY = ys[0];
    for (int i = 1; i < 4; ++i) {
        minX = qMin(minX, xs[i]);
        maxX = qMax(maxX, xs[i]);
        minY = qMin(minY, ys[i]);
        maxY = qMax(maxY, ys[i]);
    }
    // Fractions are cut off, so a box 10.9 wide gives 10 columns.
    return QSize(int(maxX - minX), int(maxY - minY));
}

} // namespace

QSize rotatedSize(const QSize& size, float angle)
{
    float minX, minY;
    // The same calculation rotateImage uses, so the size is known without rotating any pixels.
    return rotatedCorners(size, angle, minX, minY);
}

QImage rotateImage(const QImage& source, float angle, quint32 fill)
{
    const QImage image = supported(source);
    if (image.isNull())
        return QImage();
    const float c = float(std::cos(double(angle)));
    const float s = float(std::sin(double(angle)));
    float minX, minY;
    const QSize outSize = rotatedCorners(image.size(), angle, minX, minY);
    QImage out(outSize, image.format());
    if (out.isNull())
        return out;
    const bool indexed = isIndexed(image);
    // Filled in advance because the loop writes an indexed pixel only when its source lies inside;
    // 32-bit pixels get fill in the loop itself.
    if (indexed)
        std::memset(out.bits(), int(fill & 0xFF), size_t(out.sizeInBytes()));
    const int sw = image.width(), sh = image.height();
    for (int y = 0; y < out.height(); ++y) {
        uchar* dst = out.scanLine(y);
        // Output row 0 lies at minY of the rotated box, so the offset leads back to coordinates
        // about the source's origin.
        const float v = float(y) + minY;
        for (int x = 0; x < out.width(); ++x) {
            const float u = float(x) + minX;
            // The inverse of the turn in rotatedCorners. Asking for each output pixel where it
            // comes from leaves no gaps, which moving source pixels forward could.
            const int sx = int(u * c + v * s);
            const int sy = int(c * v - s * u);
            const bool inside = sx >= 0 && sx < sw && sy >= 0 && sy < sh;
            if (indexed) {
                if (inside)
                    dst[x] = image.constScanLine(sy)[sx];
            } else {
                reinterpret_cast<quint32*>(dst)[x] =
                    inside ? reinterpret_cast<const quint32*>(image.constScanLine(sy))[sx] : fill;
            }
        }
    }
    return out;
}

QRect contentRect(const QImage& image)
{
    const QImage::Format f = image.format();
    const bool indexed = f == QImage::Format_Indexed8;
    if (image.isNull()
        || (!indexed && f != QImage::Format_RGB32 && f != QImage::Format_ARGB32
            && f != QImage::Format_ARGB32_Premultiplied))
        return QRect();
    // When no pixel is content these values stay, and the rectangle has its right edge left of its
    // left edge. trimImage relies on that to recognise an empty image.
    int left = 100000, top = 100000, right = 0, bottom = 0;
    // Index 0 is the background of an indexed image; a 32-bit image is compared with its top-left
    // pixel.
    const quint32 background = indexed ? 0 : image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            const bool content = indexed ? row[x] != 0
                                         : reinterpret_cast<const quint32*>(row)[x] != background;
            if (!content)
                continue;
            left = qMin(left, x);
            top = qMin(top, y);
            right = qMax(right, x);
            bottom = qMax(bottom, y);
        }
    }
    QRect r;
    // The corners are inclusive: right and bottom are the last column and row with content.
    r.setCoords(left, top, right, bottom);
    return r;
}

bool trimImage(QImage& image, QPoint& offset)
{
    const QRect r = contentRect(image);
    // The shape of a default QRect, which contentRect returns for a null image or a format it does
    // not read.
    if (r.right() == r.left() - 1 && r.bottom() == r.top() - 1)
        return false;
    if (r.right() < r.left() || r.bottom() < r.top())
        return false;
    // Content that touches all four edges leaves nothing to cut; image and offset stay as they
    // were.
    if (r.left() == 0 && r.top() == 0 && r.right() >= image.width() - 1 && r.bottom() >= image.height() - 1)
        return false;
    // The offset is replaced, not added to, and only when true is returned. Content from (3, 2) to
    // (9, 7) gives the offset (3, 2) and an image of 7 × 6.
    offset = QPoint(r.left(), r.top());
    image = image.copy(r);
    return true;
}
