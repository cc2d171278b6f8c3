#pragma once
// The fixed layout in which actions are written as AIR text: every line ends
// with CR LF, floats in plain fixed notation so the engine and the reader
// read back what was written.

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QString>

struct AnimAction;
struct AnimFrameData;
class QTextCodec;

class QAirWriter
{
public:
    // The four comment lines at the top of every file written.
    static QString banner();
    static QString actionText(const AnimAction& action);
    static QString frameLine(const AnimFrameData& data);
    static QString clsnSectionText(const QList<QRect>& boxes, const QString& name,
                                   const QString& suffix);
    // Up to 6 decimals, trailing zeros trimmed: 2, 1.5, 0.25, never 1e-07.
    static QString number(float value);
    // The text in codec's encoding, led by a byte-order mark for Unicode encodings.
    static QByteArray encode(const QString& text, QTextCodec* codec);
};
