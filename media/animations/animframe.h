#pragma once
// One frame of an action: the values an editor copies out and writes back as a
// whole, where its parts stood in the text it was read from, and its boxes.

#include <QList>
#include <QRect>
#include <QtGlobal>

// Indexes of the four collision-box lists of a frame.
typedef int ClsnKind;
enum : ClsnKind { Clsn1 = 0, Clsn2 = 1, Clsn1Default = 2, Clsn2Default = 3 };

struct AnimFrameData
{
    bool loop = false;
    qint16 group = 0;
    qint16 number = 0;
    qint32 x = 0;
    qint32 y = 0;
    qint32 time = 0;
    qint8 flip = 0;  // 0 none, 1 vertical, 2 horizontal, 3 both
    qint8 trans = 0; // 0 none, 1 additive (src/dst weights), 2 subtractive
    quint16 src = 0;
    quint16 dst = 0;
    float scaleX = 0;
    float scaleY = 0;
    float angle = 0;
    bool iOffset = false;
    bool iBlend = false;
    bool iScale = false;
    bool iAngle = false;

    bool operator==(const AnimFrameData& o) const
    {
        return loop == o.loop && group == o.group && number == o.number && x == o.x && y == o.y
            && time == o.time && flip == o.flip && trans == o.trans && src == o.src
            && dst == o.dst && scaleX == o.scaleX && scaleY == o.scaleY && angle == o.angle
            && iOffset == o.iOffset && iBlend == o.iBlend && iScale == o.iScale
            && iAngle == o.iAngle;
    }
    bool operator!=(const AnimFrameData& o) const { return !(*this == o); }
};

// Slots of AnimFrame::lines (0-based source lines, -1 where absent).
enum AnimFrameLine {
    LineFirst = 0,
    LineClsnHeader = 1, // + ClsnKind
    LineFrame = 5,
    LineClsnLast = 6, // + ClsnKind
    LineLoopStart = 11,
    LineInterpolateAngle = 12,
    LineInterpolateOffset = 13,
    LineInterpolateBlend = 14,
    LineInterpolateScale = 15,
    LineCount = 16
};

struct AnimFrame
{
    qint32 lines[LineCount];
    AnimFrameData data;
    QList<QRect> clsn[4];
};
