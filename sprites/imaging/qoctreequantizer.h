#pragma once
// Builds a palette of at most maxColors colours from the pixels of one or more
// true-colour images: an octree over the high colorBits bits of each channel,
// whose deepest newest branches are merged whenever there are too many leaves.

#include "sprites/palettes/qrgbpal.h"

#include <QImage>

struct OctreeNode
{
    bool isLeaf = false;
    quint32 pixelCount = 0;
    // 64-bit, so that very large or many images cannot overflow the sums.
    quint64 redSum = 0;
    quint64 greenSum = 0;
    quint64 blueSum = 0;
    OctreeNode* next = nullptr;
    OctreeNode* children[8] = {};
};

class QOctreeQuantizer
{
public:
    QOctreeQuantizer(quint32 maxColors, quint32 colorBits);
    ~QOctreeQuantizer();
    QOctreeQuantizer(const QOctreeQuantizer&) = delete;
    QOctreeQuantizer& operator=(const QOctreeQuantizer&) = delete;

    // Adds every pixel of the image (alpha plays no part); always true.
    bool processImage(const QImage& image);
    // Adds the pixels of the image that are at least half opaque; always true.
    bool processOpaquePixels(const QImage& image);
    // The colours of the leaves, in tree order; the entries after them are zero.
    void colorTable(QRGBPal& palette) const;
    quint32 leafCount() const { return m_leafCount; }

private:
    void addPixels(const QImage& image, bool opaqueOnly);
    void addColor(OctreeNode** slot, uchar red, uchar green, uchar blue, quint32 level);
    bool reduceTree();
    static void freeNode(OctreeNode* node);

    OctreeNode* m_root = nullptr;
    quint32 m_leafCount = 0;
    OctreeNode* m_reducible[8] = {};
    quint32 m_maxColors;
    quint32 m_colorBits;
};

// A true-colour image brought to 256 colours as a sprite of the indexed SFF
// versions shows it: pixels less than half opaque take index 0, which the
// engine never draws; the others are quantized into indexes 1 to 255.
QImage reduceTo256Colors(const QImage& image);
