/*
 * Reduces true-colour pixels to a small palette with an octree, and maps an image onto the result.
 * addPixels feeds each pixel to addColor, which walks down one bit of each channel per level and
 * adds the colour to a leaf's sums; once there are too many leaves, reduceTree folds nodes into
 * leaves. Inner nodes are also linked by level in m_reducible, which is how reduceTree finds them.
 * colorTable then averages the leaves, and may be called once the wanted images have been added.
 */
#include "sprites/imaging/qoctreequantizer.h"

#include <cstring>
#include <vector>

QOctreeQuantizer::QOctreeQuantizer(quint32 maxColors, quint32 colorBits)
    // Out-of-range limits would leave the tree unable to shrink or overflow
    // the palette; they are held to what the palette can take.
    : m_maxColors(qBound(1u, maxColors, 256u)), m_colorBits(qBound(1u, colorBits, 8u))
{
}

QOctreeQuantizer::~QOctreeQuantizer()
{
    freeNode(m_root);
}

void QOctreeQuantizer::freeNode(OctreeNode* node)
{
    if (!node)
        return;
    // Iterative, so deep trees of large images need no deep recursion.
    std::vector<OctreeNode*> stack{node};
    // The children are pushed before their parent is deleted, as their pointers are lost with it.
    while (!stack.empty()) {
        OctreeNode* n = stack.back();
        stack.pop_back();
        for (OctreeNode* c : n->children)
            if (c)
                stack.push_back(c);
        delete n;
    }
}

bool QOctreeQuantizer::processImage(const QImage& image)
{
    addPixels(image, false);
    return true;
}

bool QOctreeQuantizer::processOpaquePixels(const QImage& image)
{
    addPixels(image, true);
    return true;
}

void QOctreeQuantizer::addPixels(const QImage& image, bool opaqueOnly)
{
    const QImage pixels = image.convertToFormat(opaqueOnly ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            if (opaqueOnly && qAlpha(row[x]) < 128)
                continue;
            addColor(&m_root, uchar(qRed(row[x])), uchar(qGreen(row[x])), uchar(qBlue(row[x])), 0);
            // One new leaf can take several merges: folding a node with a single child removes one
            // leaf and makes one, leaving the count as it was. The loop also ends when nothing is
            // left to fold.
            while (m_leafCount > m_maxColors && reduceTree()) {
            }
        }
    }
}

void QOctreeQuantizer::addColor(OctreeNode** slot, uchar red, uchar green, uchar blue, quint32 level)
{
    for (;;) {
        if (!*slot) {
            auto* node = new OctreeNode;
            node->isLeaf = level == m_colorBits;
            if (node->isLeaf) {
                ++m_leafCount;
            } else {
                // Only inner nodes are listed, at levels 0 to m_colorBits - 1, so the eight lists
                // suffice. The newest comes first and is folded first.
                node->next = m_reducible[level];
                m_reducible[level] = node;
            }
            *slot = node;
        }
        OctreeNode* node = *slot;
        // A leaf can sit above level m_colorBits when reduceTree has folded it; it then absorbs
        // the colours that would have gone deeper.
        if (node->isLeaf) {
            ++node->pixelCount;
            node->redSum += red;
            node->greenSum += green;
            node->blueSum += blue;
            return;
        }
        // The channel bits at this level form the child index, red highest. For red 200, green
        // 100, blue 50, level 0 reads 1, 0, 0 and gives child 4; level 1 reads 1, 1, 0 and gives
        // child 6.
        const int mask = 0x80 >> level;
        const int shift = 7 - int(level);
        const int index = ((red & mask) >> shift) << 2 | ((green & mask) >> shift) << 1 | ((blue & mask) >> shift);
        slot = &node->children[index];
        ++level;
    }
}

bool QOctreeQuantizer::reduceTree()
{
    // The search starts at the deepest inner level. With no inner nodes below the one found, all
    // its children are leaves, so their sums are complete and freeing them leaves no dangling
    // entry in the lists.
    int level = int(m_colorBits) - 1;
    while (level > 0 && !m_reducible[level])
        --level;
    OctreeNode* node = m_reducible[level];
    if (!node)
        return false;
    m_reducible[level] = node->next;
    node->next = nullptr;

    quint64 red = 0, green = 0, blue = 0;
    quint32 merged = 0;
    for (OctreeNode*& child : node->children) {
        if (!child)
            continue;
        red += child->redSum;
        green += child->greenSum;
        blue += child->blueSum;
        node->pixelCount += child->pixelCount;
        freeNode(child);
        child = nullptr;
        ++merged;
    }
    node->isLeaf = true;
    node->redSum = red;
    node->greenSum = green;
    node->blueSum = blue;
    // The node becomes one leaf in place of its children: 256 leaves with three merged leave 254.
    m_leafCount = m_leafCount + 1 - merged;
    return true;
}

void QOctreeQuantizer::colorTable(QRGBPal& palette) const
{
    std::memset(palette.bytes(), 0, QRGBPal::Bytes);
    int next = 0;
    std::vector<const OctreeNode*> stack;
    if (m_root)
        stack.push_back(m_root);
    while (!stack.empty() && next < QRGBPal::Count) {
        const OctreeNode* n = stack.back();
        stack.pop_back();
        if (n->isLeaf) {
            QRGBA& e = palette[next++];
            if (n->pixelCount) {
                e.red = uchar(qMin<quint64>(n->redSum / n->pixelCount, 255));
                e.green = uchar(qMin<quint64>(n->greenSum / n->pixelCount, 255));
                e.blue = uchar(qMin<quint64>(n->blueSum / n->pixelCount, 255));
            }
            e.alpha = 255;
            continue;
        }
        // Pushed in reverse, so that child 0 is popped first and the entries follow child order.
        for (int i = 7; i >= 0; --i)
            if (n->children[i])
                stack.push_back(n->children[i]);
    }
}

QImage reduceTo256Colors(const QImage& image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    // 255 colours rather than 256, which keeps index 0 free for the transparent pixels.
    QOctreeQuantizer quantizer(255, 8);
    quantizer.processOpaquePixels(argb);
    QRGBPal leaves;
    quantizer.colorTable(leaves);
    // An image with no pixel opaque enough yields no leaves; the single entry used then is the
    // black of the zeroed palette.
    const int leafCount = qMax(1, int(quantizer.leafCount()));
    QVector<QRgb> opaqueColours(leafCount);
    for (int k = 0; k < leafCount; ++k)
        opaqueColours[k] = qRgb(leaves[k].red, leaves[k].green, leaves[k].blue);

    // Each opaque pixel takes the nearest of the opaque colours (Qt's
    // conversion), one index up so that none lands on index 0.
    QImage opaque = argb.copy();
    // Full alpha makes the match depend on colour alone. Transparent pixels are matched too, but
    // their index is dropped below.
    for (int y = 0; y < opaque.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(opaque.scanLine(y));
        for (int x = 0; x < opaque.width(); ++x)
            row[x] |= 0xFF000000u;
    }
    const QImage nearest = opaque.convertToFormat(QImage::Format_Indexed8, opaqueColours);

    QImage result(argb.width(), argb.height(), QImage::Format_Indexed8);
    QVector<QRgb> table(256, qRgba(0, 0, 0, 0));
    for (int k = 0; k < leafCount; ++k)
        table[k + 1] = opaqueColours[k];
    result.setColorTable(table);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* source = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        const uchar* index = nearest.constScanLine(y);
        uchar* out = result.scanLine(y);
        // The threshold is the one addPixels uses: alpha 127 gives index 0, while alpha 128 with
        // nearest colour 4 gives 5. The highest match is 254, so adding one stays within a byte.
        for (int x = 0; x < argb.width(); ++x)
            out[x] = qAlpha(source[x]) < 128 ? 0 : uchar(index[x] + 1);
    }
    return result;
}
