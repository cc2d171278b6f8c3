// The AIR reader over arbitrary text, the box-section reader, and the
// bug-report stream over arbitrary bytes. Beyond not crashing: every action
// read, written back as text and read again, keeps its frames and boxes, and
// the stream form reproduces the model exactly.

#include <QBuffer>
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdlib>

#include "core/base/qmessages.h"
#include "media/animations/qanimationparser.h"
#include "media/animations/qanimations.h"

namespace {

// Appends one action per parseAction() call until the parser stands at TokenEndOfText. The loop
// has no limit of its own, so it ends only if parseAction() keeps moving the parser forward.
// `messages` may be null, as in the read-back pass.
void readText(QAnimations& model, QMessages* messages, const QString& text)
{
    QAnimationParser parser(messages, QStringLiteral("fuzz.air"));
    parser.setText(text);
    while (parser.token() != TokenEndOfText)
        model.actions.append(parser.parseAction());
}

// What the text form must carry exactly (floats are written to 6 decimals,
// so only whether they are zero is compared).
bool sameText(const AnimFrame* a, const AnimFrame* b)
{
    const AnimFrameData& x = a->data;
    const AnimFrameData& y = b->data;
    if (x.loop != y.loop || x.group != y.group || x.number != y.number || x.x != y.x
        || x.y != y.y || x.time != y.time || x.flip != y.flip || x.trans != y.trans
        || x.iOffset != y.iOffset || x.iBlend != y.iBlend || x.iScale != y.iScale
        || x.iAngle != y.iAngle)
        return false;
    // Blend amounts count only when `trans` is 1; with other values a difference in `src` or `dst`
    // is let through. Both frames already have the same `trans` here, so testing one is enough.
    if (x.trans == 1 && (x.src != y.src || x.dst != y.dst))
        return false;
    for (int k = 0; k < 4; ++k) {
        if (a->clsn[k] != b->clsn[k])
            return false;
    }
    return true;
}

// The stricter comparison, for the stream form: besides the frames it wants the same name and
// source lines. The frame counts are compared before the loop, which keeps `b->frames.at(f)` in
// range.
bool sameStream(const AnimAction* a, const AnimAction* b)
{
    if (a->name != b->name || a->number != b->number || a->firstLine != b->firstLine
        || a->headerLine != b->headerLine || a->frames.size() != b->frames.size())
        return false;
    for (int f = 0; f < a->frames.size(); ++f) {
        const AnimFrame* x = a->frames.at(f);
        const AnimFrame* y = b->frames.at(f);
        // `data` is compared whole, floats included; sameText() is still needed for the boxes,
        // which lie in the frame outside `data`.
        if (x->data != y->data || !sameText(x, y))
            return false;
        for (int l = 0; l < LineCount; ++l) {
            if (x->lines[l] != y->lines[l])
                return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = QString::fromUtf8(bytes);

    QMessages messages;
    QAnimations model(&messages);
    readText(model, &messages, text);

    // Each action makes the trip alone, so its text must give exactly one action: number 3 of the
    // model is compared with number 0 of `back`.
    for (int i = 0; i < model.count(); ++i) {
        QAnimations back(nullptr);
        readText(back, nullptr, model.actionText(i));
        // The order matters: the count is tested first so that index 0 exists, and the frame
        // counts before the loop below uses `j` on both sides.
        if (back.count() != 1 || back.actionInfo(0).number != model.actionInfo(i).number
            || back.frameCount(0) != model.frameCount(i))
            std::abort();
        for (int j = 0; j < model.frameCount(i); ++j) {
            if (!sameText(model.actions.at(i)->frames.at(j), back.actions.at(0)->frames.at(j)))
                std::abort();
        }
    }

    QBuffer stream;
    stream.open(QIODevice::ReadWrite);
    model.writeStream(&stream);
    // Writing leaves the position at the end, where readStream() would find no data.
    stream.seek(0);
    QAnimations restored(nullptr);
    restored.readStream(&stream);
    if (restored.count() != model.count())
        std::abort();
    for (int i = 0; i < model.count(); ++i) {
        if (!sameStream(model.actions.at(i), restored.actions.at(i)))
            std::abort();
    }

    // The same text goes through the section reader. Its lists are compared with nothing; the call
    // only has to return.
    QAnimationParser boxes(&messages, QStringLiteral("fuzz.air"));
    boxes.setClsnText(text);
    QList<QRect> lists[4];
    boxes.parseClsnSections(lists);

    // The input itself now serves as a stream, so its counts and lengths can be anything and no
    // result is demanded. QBuffer needs a non-const array that outlives it, hence the copy of
    // `bytes`.
    QByteArray raw = bytes;
    QBuffer damaged(&raw);
    damaged.open(QIODevice::ReadOnly);
    QAnimations fromBytes(nullptr);
    fromBytes.readStream(&damaged);
    return 0;
}
