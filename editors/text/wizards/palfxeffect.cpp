/*
 * Computes one preview step of a timed palette effect and reads the XML presets that fill its
 * values. loadPalFXPreset parses the file and hands its root to applyPalFXPreset, which touches
 * only the values whose elements are present; palFXStep takes such values with a palette and a
 * tick. Nothing is kept between calls, so a caller must pass the untouched base palette at every
 * tick, or the effect would build up on itself.
 */
#include "editors/text/wizards/palfxeffect.h"

#include "core/base/helpers.h"
#include "core/base/qprompt.h"

#include <QDomDocument>
#include <QDomElement>
#include <QVariant>

#include <cmath>

QRGBPal palFXStep(const QRGBPal& base, const PalFXValues& values, int tick)
{
    // A preset can carry a period of 0, which would divide by zero below; it counts as 1.
    const double period = values.period != 0 ? values.period : 1;
    const double s = std::sin(6.283185307179586 * tick / period);
    QRGBPal out;
    for (int i = 0; i < QRGBPal::Count; ++i) {
        const QRGBA& in = base[i];
        const int channels[3] = {in.red, in.green, in.blue};
        const int grey = (channels[0] + channels[1] + channels[2]) / 3;
        uchar result[3];
        for (int c = 0; c < 3; ++c) {
            // C++ integer division truncates toward zero, as the effect wants.
            int value = clampByte(grey + ((channels[c] - grey) * values.color) / 256);
            if (values.invert)
                value = 255 - value;
            // The sum is not clamped before the multiplication, so 250 with add 100 and mul 128
            // gives 350 / 2 = 175. The factor is 1/256, which makes mul 256 neutral.
            const double sum = s * values.sinAdd[c] + (value + values.add[c]);
            result[c] = clampByte(int(std::trunc(sum * values.mul[c] * 0.00390625)));
        }
        out[i] = QRGBA(result[0], result[1], result[2], in.alpha);
    }
    return out;
}

namespace {

int number(const QDomElement& element, const char* attribute, const char* absent)
{
    // The fallback serves an absent attribute only: one that is present but not a number reads as
    // 0, even for mul and color.
    return element.attribute(QLatin1String(attribute), QLatin1String(absent)).toInt(nullptr, 10);
}

} // namespace

void applyPalFXPreset(const QDomElement& root, PalFXValues& values)
{
    static const char* const channels[3] = {"red", "green", "blue"};
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString tag = e.tagName();
        if (tag == QLatin1String("add")) {
            for (int c = 0; c < 3; ++c)
                values.add[c] = number(e, channels[c], "0");
        } else if (tag == QLatin1String("mul")) {
            for (int c = 0; c < 3; ++c)
                values.mul[c] = number(e, channels[c], "256");
        } else if (tag == QLatin1String("sin")) {
            for (int c = 0; c < 3; ++c)
                values.sinAdd[c] = number(e, channels[c], "0");
            values.period = number(e, "period", "1");
        } else if (tag == QLatin1String("color")) {
            values.color = number(e, "value", "256");
        } else if (tag == QLatin1String("invert")) {
            // A bare invert element switches inversion on; QVariant takes an empty text, "0" and
            // "false" as false and other texts as true.
            values.invert = QVariant(e.attribute(QStringLiteral("value"), QStringLiteral("true"))).toBool();
        }
    }
}

bool loadPalFXPreset(const QString& path, PalFXValues& values)
{
    QDomDocument document;
    QString problem;
    const QDomElement root = readXmlFile(path, QStringLiteral("palfx"), document, &problem);
    if (!problem.isEmpty())
        QPrompt::xmlProblem(problem);
    if (root.isNull())
        return false;
    applyPalFXPreset(root, values);
    return true;
}
