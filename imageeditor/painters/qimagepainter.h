#pragma once
// The pixel engine of the image tools: pen dots, lines and flood fills,
// always limited to the selection. The two kinds supply pixel access for
// indexed and RGBA pictures; colours and nearest indexes come from the
// palette interface.

#include <QMap>
#include <QPoint>

class QImage;
class QImagePalette;
class QImageSelection;

class QImagePainter
{
public:
    QImagePainter(QImagePalette* palette, const QImageSelection* selection);
    virtual ~QImagePainter() = default;

    QImagePainter(const QImagePainter&) = delete;
    QImagePainter& operator=(const QImagePainter&) = delete;

    virtual void setColor(uchar index) = 0;
    virtual uchar indexAt(const QPoint& p) const = 0;
    // One pen dot whose top-left corner is p.
    virtual void fillRect(const QPoint& p);
    // Both end points are painted.
    virtual void drawLine(const QPoint& p1, const QPoint& p2);
    // 4-connected fill of the run of pixels equal to the seed's.
    virtual void floodFill(const QPoint& seed);
    virtual bool canPaint(int x, int y) const = 0;
    virtual unsigned int pixel(int x, int y) const = 0;
    virtual void setPixel(int x, int y) = 0;

    void setSize(int size) { m_size = size; }
    int size() const { return m_size; }
    void setImage(QImage* image) { m_target = image; }
    QImage* image() const { return m_target; }
    void setRemap(uchar from, uchar to) { m_remap[from] = to; }
    void clearRemap() { m_remap.clear(); }
    // The picture the remap reads its keys from; null reads the target. Given
    // the picture from before a stroke, a pixel that several dabs cover is
    // remapped once, so pairs that swap two colours stay swapped.
    void setRemapSource(const QImage* source) { m_remapSource = source; }
    unsigned int color() const { return m_color; }
    // Whether (x, y) lies inside the target image.
    bool contains(int x, int y) const;

protected:
    // The source when it has the target's size, else the target.
    const QImage* remapInput() const;

    QMap<uchar, uchar> m_remap;
    QImagePalette* m_palette;
    QImage* m_target = nullptr;
    const QImage* m_remapSource = nullptr;
    unsigned int m_color = 0;
    const QImageSelection* m_selection;
    int m_size = 1;

private:
    bool accepts(int x, int y, unsigned int t) const;
};
