// QSprites: reading and writing SFF files, and preparing the archive for the
// version it is written in.

#include "sprites/qsprites.h"

#include "core/base/helpers.h"
#include "core/base/qmessages.h"
#include "core/base/savefile.h"
#include "sprites/codecs/cachefilters.h"
#include "sprites/imaging/qoctreequantizer.h"
#include "sprites/palettes/qrgbpalette.h"
#include "sprites/sff/sffformat.h"
#include "sprites/sff/sffreader.h"
#include "sprites/sff/sffwriter.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <tuple>

namespace {

// Undo recording stays off for the whole read and comes back on every way out.
class RecordingOff
{
public:
    explicit RecordingOff(QSprites* sprites) : m_sprites(sprites) { m_sprites->setRecordUndo(false); }
    ~RecordingOff() { m_sprites->setRecordUndo(true); }

private:
    QSprites* m_sprites;
};

bool versionNeedsIndexed(quint32 version)
{
    return version == Sff::Version101 || version == Sff::Version200;
}

} // namespace

bool QSprites::loadSff(const QString& path, bool isCharacter, bool keepPath)
{
    QFile file(path);
    if (!openRegularFile(file))
        return false;
    const QString name = QFileInfo(path).fileName();
    const quint32 previousVersion = m_version;
    clear();
    RecordingOff recording(this);

    class Target : public SffReaderTarget
    {
    public:
        explicit Target(QSprites* sprites) : s(sprites) {}
        int findPalette(qint16 group, qint16 number) const override { return s->findPalette(0, group, number); }
        int addPalette(const QRGBPal& colours, bool noDuplicate, qint16 group, qint16 number) override
        {
            return s->addPalette(colours.bytes(), noDuplicate, group, number);
        }
        QRGBPal paletteColours(int index) const override
        {
            QRGBPal colours;
            if (const uchar* data = s->paletteData(uint(index)))
                std::memcpy(colours.bytes(), data, QRGBPal::Bytes);
            return colours;
        }
        // Version 2 brings its own palettes; those the archive had go only once the file has read.
        void clearPalettes() override { replacesPalettes = true; }
        void appendPalette(PaletteItem* palette) override { read.append(palette); }
        void askCharacterPalette(QRGBPal* palette) override { emit s->charPalette(palette); }
        quint32 store(const QByteArray& bytes, bool allowCompress) override
        {
            return s->m_cache.add(bytes, allowCompress);
        }
        bool progress(uint current, uint total) override
        {
            bool cont = true;
            emit s->progress(current, total, cont);
            return cont;
        }

        QSprites* s;
        QList<PaletteItem*> read; // version 2: the file's palettes, colours filled by the reader
        bool replacesPalettes = false;
    } target(this);

    // Version 1 adds its palettes to the archive's as it reads.
    const int palettesBefore = paletteCount();
    SffReader reader(&file, name, m_messages, &target);
    const SffReader::Result result = reader.read(isCharacter);

    if (result != SffReader::Result::Ok) {
        // Nothing of a file that did not load stays: no sprite, none of its
        // palettes, and the version the archive had.
        qDeleteAll(target.read);
        removePalettesFrom(palettesBefore);
        m_version = previousVersion;
        if (result == SffReader::Result::BadLink)
            emit loadRefused(reader.problem());
        clear();
        return false;
    }
    if (target.replacesPalettes)
        clearPalettes();
    if (!target.read.isEmpty()) {
        const int n = paletteCount();
        m_paletteModel.beginInsertRows(QModelIndex(), n, n + int(target.read.size()) - 1);
        m_palettes.append(target.read);
        m_paletteModel.endInsertRows();
    }

    const QList<SpriteItem*> sprites = reader.takeSprites();
    if (!sprites.isEmpty()) {
        beginInsertRows(QModelIndex(), 0, int(sprites.size()) - 1);
        m_sprites = sprites;
        endInsertRows();
    }
    m_version = reader.version();
    if (!keepPath) {
        m_path = path;
        m_onDisk.note(path);
    }
    m_modified = false;
    emit changed();
    return true;
}

bool QSprites::prepareForVersion(bool isCharacter, bool linkIdentical, quint32 from)
{
    const uint spriteCount = uint(count());
    if (linkIdentical) {
        bool cont = true;
        emit progress(0, uint(paletteCount()) + 2 * spriteCount, cont);
        // A 1.01 link carries no palette of its own: only a sprite on the
        // same palette can be shown through one.
        const bool samePaletteOnly = m_version == Sff::Version101;
        const auto alike = [samePaletteOnly](const SpriteItem* a, const SpriteItem* b) {
            return a->codec == b->codec && (!samePaletteOnly || a->info.palette == b->info.palette)
                   && a->size.format == b->size.format && a->size.width == b->size.width
                   && a->size.height == b->size.height;
        };
        const auto keyOf = [this, samePaletteOnly](const SpriteItem* s) {
            size_t key = qHashMulti(0, s->codec, s->size.format, s->size.width, s->size.height);
            if (samePaletteOnly)
                key = qHashMulti(key, s->info.palette);
            return qHashMulti(key, m_cache.contentHash(s->cacheId));
        };
        // The earlier sprites that hold bytes, by what a match must share
        // (oldest first): only those with the same key are compared, the
        // nearest first, so the search grows with the sprite count.
        QHash<size_t, QVector<int>> holders;
        if (spriteCount > 0 && m_sprites[0]->cacheId)
            holders[keyOf(m_sprites[0])].append(0);
        for (uint i = 1; i < spriteCount; ++i) {
            SpriteItem* sprite = m_sprites[int(i)];
            const size_t key = sprite->cacheId ? keyOf(sprite) : 0;
            if (sprite->info.own && sprite->cacheId) {
                const QVector<int> candidates = holders.value(key);
                for (auto j = candidates.crbegin(); j != candidates.crend(); ++j) {
                    const SpriteItem* candidate = m_sprites[*j];
                    if (candidate->cacheId && alike(candidate, sprite)
                        && m_cache.equals(candidate->cacheId, sprite->cacheId)) {
                        m_cache.remove(sprite->cacheId);
                        sprite->cacheId = 0;
                        sprite->info.own = false;
                        sprite->info.link = quint16(*j);
                        break;
                    }
                }
            } else if (!sprite->info.own && !sprite->isEmptyRow() && sprite->info.link < spriteCount
                       && !m_sprites[sprite->info.link]->info.own) {
                const int holder = dataHolder(i);
                if (holder >= 0)
                    sprite->info.link = quint16(holder);
            }
            if (sprite->cacheId)
                holders[key].append(int(i));
            emit progress(i + 1, 0, cont);
        }
    }
    if (!versionNeedsIndexed(m_version))
        return false;

    // The whole conversion is one undo step, which a Save as that fails
    // later takes back.
    const int steps = m_undo.index();
    const bool step = m_recordUndo;
    if (step)
        beginMacro(tr("Convert to SFF %1").arg(Sff::versionText(m_version)));
    for (uint k = 0; k < spriteCount; ++k) {
        const SpriteItem* sprite = m_sprites[int(k)];
        if (sprite->size.imageFormat() == QImage::Format_Indexed8 || !sprite->cacheId)
            continue;
        const QImage trueColour = image(k, -1);
        if (trueColour.isNull())
            continue;
        QImage indexed = reduceTo256Colors(trueColour);
        changeImage(k, indexed, 0, false, 0, 0);
    }
    // Only a conversion refits them: a 1.01 character read as it is keeps its
    // portrait's pixels and the colours its file gave it.
    if (m_version == Sff::Version101 && from != Sff::Version101 && isCharacter)
        fitSpecialSprites();
    if (step) {
        endMacro();
        // A conversion that changed nothing leaves no step behind.
        if (m_undo.index() > steps && m_undo.command(steps)->childCount() == 0)
            dropUndoSteps(steps);
    }

    if (m_version == Sff::Version101) {
        if (isCharacter) {
            // A run of sprites on a character palette must follow one on a
            // character palette, or the engine shows them with the wrong colours.
            auto characterPalette = [this](uint i) {
                const uint p = m_sprites[int(i)]->info.palette;
                return p < uint(paletteCount()) && m_palettes[int(p)]->info.group == 1;
            };
            QList<uint> wrong;
            for (uint i = 0; i < spriteCount; ++i) {
                const SpriteInfo& info = m_sprites[int(i)]->info;
                const bool special = (info.group == 0 || info.group == 9000) && info.number == 0;
                if (!special && characterPalette(i) && (i == 0 || !characterPalette(i - 1)))
                    wrong.append(i);
            }
            if (!wrong.isEmpty())
                emit orderMustBeChanged(wrong);
        }
        QVector<SffWriteSprite> records(count());
        for (int i = 0; i < count(); ++i)
            records[i].info = m_sprites[i]->info;
        const QVector<bool> flags = SffWriter::samePaletteFlags(records);
        for (int i = 0; i < count(); ++i)
            m_sprites[i]->work[0] = flags[i] ? 1 : 0;
    }
    return true;
}

namespace {

int rgbDistance(const QRGBA& a, const QRGBA& b)
{
    const int r = int(a.red) - int(b.red), g = int(a.green) - int(b.green), bl = int(a.blue) - int(b.blue);
    return r * r + g * g + bl * bl;
}

// The entry that shows colour best in every palette, never the transparent
// entry 0: the one that shows it as it is in the most palettes, then the one
// whose farthest palette is nearest, then the nearest in sum; preferred
// keeps its place when no other entry does better.
uchar fittingEntry(const QList<const QRGBPal*>& palettes, const QRGBA& colour, int preferred)
{
    const auto cost = [&](int entry) {
        qint64 other = 0, worst = 0, sum = 0;
        for (const QRGBPal* palette : palettes) {
            const int d = rgbDistance((*palette)[entry], colour);
            other += d != 0 ? 1 : 0;
            worst = qMax<qint64>(worst, d);
            sum += d;
        }
        return std::tuple<qint64, qint64, qint64>(other, worst, sum);
    };
    int best = preferred > 0 ? preferred : 1;
    std::tuple<qint64, qint64, qint64> bestCost = cost(best);
    for (int j = 1; j < QRGBPal::Count; ++j) {
        const std::tuple<qint64, qint64, qint64> c = cost(j);
        if (c < bestCost) {
            best = j;
            bestCost = c;
        }
    }
    return uchar(best);
}

} // namespace

void QSprites::fitSpecialSprites()
{
    // M.U.G.E.N. 1.0 draws a 1.01 character's sprites 0,0 and 9000,0 (the
    // lifebar's face) with the selected palette file, whatever colours their
    // PCX carries: their pixels must show their colours in every palette.
    QList<int> numbers;
    QList<const QRGBPal*> palettes;
    for (int p = 0; p < paletteCount(); ++p) {
        const PaletteInfo palette = paletteInfo(uint(p));
        if (palette.group == 1 && palette.number >= 1 && !numbers.contains(palette.number)) {
            numbers << palette.number;
            palettes << paletteColors(p);
        }
    }
    const int character = findPalette(0, 1, 1);
    for (uint i = 0; i < uint(count()); ++i) {
        const SpriteInfo info = m_sprites[int(i)]->info;
        if ((info.group != 0 && info.group != 9000) || info.number != 0 || int(info.palette) == character)
            continue;
        const QRGBPal* own = info.palette < uint(paletteCount()) ? paletteColors(int(info.palette)) : nullptr;
        const QImage pixels = image(i, -1);
        if (!own || pixels.format() != QImage::Format_Indexed8)
            continue;
        bool used[QRGBPal::Count] = {};
        for (int y = 0; y < pixels.height(); ++y) {
            const uchar* row = pixels.constScanLine(y);
            for (int x = 0; x < pixels.width(); ++x)
                used[row[x]] = true;
        }
        // Entry 0 is transparent whatever its colour.
        bool differs = false;
        for (int u = 1; u < QRGBPal::Count && !differs; ++u) {
            for (const QRGBPal* palette : std::as_const(palettes))
                differs = differs || (used[u] && (*palette)[u].rgb() != (*own)[u].rgb());
        }
        if (character >= 0 && !differs)
            continue;
        if (character < 0) {
            conversionNote(tr("Sprite %1,%2 has colours of its own, but M.U.G.E.N. draws it with the selected "
                              "palette of an SFF 1.01 character, and the archive has no palette 1,1: the engine will "
                              "show it with other colours")
                               .arg(info.group)
                               .arg(info.number));
            continue;
        }
        uchar map[QRGBPal::Count] = {};
        for (int u = 1; u < QRGBPal::Count; ++u)
            map[u] = used[u] ? fittingEntry(palettes, (*own)[u], u) : uchar(u);
        // The palettes in which some colour of the sprite is not shown as it is.
        QStringList unfit;
        for (int k = 0; k < palettes.size(); ++k) {
            for (int u = 1; u < QRGBPal::Count; ++u) {
                if (used[u] && (*palettes.at(k))[map[u]].rgb() != (*own)[u].rgb()) {
                    unfit << QStringLiteral("1,%1").arg(numbers.at(k));
                    break;
                }
            }
        }
        const QRGBPal& target = *paletteColors(character);
        QImage remapped(pixels.size(), QImage::Format_Indexed8);
        for (int y = 0; y < pixels.height(); ++y) {
            const uchar* from = pixels.constScanLine(y);
            uchar* to = remapped.scanLine(y);
            for (int x = 0; x < pixels.width(); ++x)
                to[x] = map[from[x]];
        }
        remapped.setColorTable(QRGBPalette::colorTable(target));

        // Sprites that show this image on other colours keep what they show.
        QList<uint> followers;
        for (uint j = 0; j < uint(count()); ++j) {
            if (j != i && dataHolder(j) == int(i) && m_sprites[int(j)]->info.palette != info.palette)
                followers << j;
        }
        const bool macro = m_recordUndo && !followers.isEmpty();
        if (macro)
            beginMacro(tr("Fit sprite %1,%2 to the character palettes").arg(info.group).arg(info.number));
        for (uint j : std::as_const(followers)) {
            QImage shown = image(j, -1);
            changeImage(j, shown, 3, false, 0, 0);
        }
        changeImage(i, remapped, 2, false, 1, 1);
        if (macro)
            endMacro();
        const QString sprite = QStringLiteral("%1,%2").arg(info.group).arg(info.number);
        if (unfit.isEmpty())
            conversionNote(tr("Sprite %1 had colours of its own, but M.U.G.E.N. draws it with the selected palette "
                              "of an SFF 1.01 character: its pixels now take entries that show its colours in "
                              "every palette")
                               .arg(sprite));
        else
            conversionNote(tr("Sprite %1 had colours of its own, but M.U.G.E.N. draws it with the selected palette "
                              "of an SFF 1.01 character; no entries show all of its colours in %2, so with %3 it "
                              "shows other colours")
                               .arg(sprite,
                                    (unfit.size() == 1 ? tr("palette %1") : tr("palettes %1"))
                                        .arg(unfit.join(QStringLiteral(", "))),
                                    unfit.size() == 1 ? tr("that palette") : tr("those palettes")));
    }
}

bool QSprites::saveSff(const QString& path, bool isCharacter, quint32 version, bool useMatches, bool saveAsCopy)
{
    const quint32 target = version ? version : m_version;
    if (!Sff::isKnownVersion(target))
        return false;
    const SavePoint before = savePoint();
    if (saveAsCopy) {
        bool cont = true;
        emit progress(0, uint(paletteCount()) + 2 * uint(count()), cont);
    } else {
        const quint32 from = m_version;
        m_version = target;
        prepareForVersion(isCharacter, true, from);
    }

    // What is written: the archive as it stands, or for a copy the archive as
    // the version needs it, changed in this list only.
    QVector<PaletteItem> palettes;
    palettes.reserve(paletteCount());
    for (const PaletteItem* p : m_palettes)
        palettes.append(*p);
    QVector<SffWriteSprite> sprites(count());
    for (int i = 0; i < count(); ++i) {
        const SpriteItem* item = m_sprites[i];
        SffWriteSprite& s = sprites[i];
        s.info = item->info;
        s.size = item->size;
        s.codec = item->codec;
        s.cacheId = item->info.own ? item->cacheId : 0;
    }
    if (saveAsCopy && versionNeedsIndexed(target)) {
        for (int k = 0; k < sprites.size(); ++k) {
            SffWriteSprite& s = sprites[k];
            if (s.size.imageFormat() == QImage::Format_Indexed8 || !s.cacheId)
                continue;
            const QImage trueColour = image(uint(k), -1);
            if (trueColour.isNull())
                continue;
            const QImage indexed = reduceTo256Colors(trueColour);
            QRGBPal colours;
            QRGBPalette::fromColorTable(indexed.colorTable(), colours);
            colours[0].alpha = 0;
            int p = 0;
            while (p < palettes.size() && !(palettes[p].info.own && palettes[p].data == colours))
                ++p;
            if (p == palettes.size()) {
                PaletteItem added;
                added.data = colours;
                added.info.own = 1;
                added.info.group = 0;
                int largest = -1;
                for (const PaletteItem& other : palettes) {
                    if (other.info.group == 0)
                        largest = qMax(largest, int(other.info.number));
                }
                added.info.number = qint16(largest + 1);
                added.info.colors = lastUsedColorIndex(colours) < 32 ? 32 : 256;
                palettes.append(added);
            }
            s.info.palette = quint16(p);
            s.codec = CodecNone;
            s.cacheId = 0;
            s.held = QByteArray(reinterpret_cast<const char*>(indexed.constBits()), qsizetype(indexed.sizeInBytes()));
            s.size.format = quint32(QImage::Format_Indexed8);
            for (SffWriteSprite& linked : sprites) {
                if (!linked.info.own && linked.size.width && linked.info.link == k)
                    linked.size = s.size;
            }
        }
    }
    if (target == Sff::Version101) {
        // A 1.01 link shows its owner with the owner's colours, whatever its
        // same-palette flag: a link on other colours is written with an image
        // of its own so that it keeps them.
        for (int i = 0; i < sprites.size(); ++i) {
            SffWriteSprite& s = sprites[i];
            if (s.info.own || !s.size.width)
                continue;
            const int holder = dataHolder(uint(i));
            if (holder < 0 || !sprites[holder].info.own
                || SffWriter::sameColours(palettes, sprites[holder].info.palette, s.info.palette))
                continue;
            s.info.own = true;
            s.info.link = 0;
            s.codec = sprites[holder].codec;
            s.cacheId = sprites[holder].cacheId;
            s.held = sprites[holder].held;
            s.size = sprites[holder].size;
        }
        const QVector<bool> flags = SffWriter::samePaletteFlags(sprites);
        for (int i = 0; i < sprites.size(); ++i)
            sprites[i].samePalette = flags[i];
    }

    SffWriter writer(m_cache, target, useMatches);
    writer.collectForms = !saveAsCopy;
    writer.progress = [this](uint current, uint total) {
        bool cont = true;
        emit progress(current, total, cont);
        return cont;
    };
    const bool written = writeSaveFile(path, [&](QIODevice& file) {
        const uint total = uint(paletteCount()) + 2 * uint(count());
        bool cont = true;
        emit progress(uint(count()), total, cont);
        return writer.write(&file, palettes, sprites);
    });
    if (!written) {
        rollBack(before);
        if (!writer.error().isEmpty())
            emit saveRefused(writer.error());
        return false;
    }
    if (saveAsCopy) {
        keepConversion();
        return true;
    }

    // The archive keeps the form it was written in, so the next save of this
    // version passes every sprite through unchanged; not while a Save as may
    // still take the version back, which the old forms serve.
    if (m_heldSaves == 1) {
        for (const SffEncodedForm& form : writer.takeEncodedForms()) {
            SpriteItem* item = m_sprites[form.sprite];
            if (item->cacheId && m_cache.replace(item->cacheId, form.bytes, false))
                item->codec = form.codec;
        }
    }
    m_path = path;
    m_onDisk.note(path);
    m_modified = false;
    keepConversion();
    emit changed();
    return true;
}

QSprites::SavePoint QSprites::savePoint()
{
    ++m_heldSaves;
    return {m_version, m_path, m_modified, paletteCount(), m_undo.index()};
}

void QSprites::rollBack(const SavePoint& point)
{
    dropUndoSteps(point.undoIndex);
    // The conversion's own palettes are the last ones; no sprite shows them
    // once its step is undone.
    removePalettesFrom(point.palettes);
    m_version = point.version;
    m_path = point.path;
    m_modified = point.modified;
    if (--m_heldSaves == 0)
        m_conversionNotes.clear();
    emit changed();
}

void QSprites::keepConversion()
{
    if (--m_heldSaves == 0)
        publishConversionNotes();
}

void QSprites::publishConversionNotes()
{
    if (m_conversionNotes.isEmpty())
        return;
    if (m_messages) {
        for (const QString& note : std::as_const(m_conversionNotes))
            m_messages->addWarning(note);
    }
    m_conversionNotes.clear();
    emit noticeAdded();
}

void QSprites::conversionNote(const QString& warning)
{
    m_conversionNotes << warning;
    if (m_heldSaves == 0)
        publishConversionNotes();
}

void QSprites::dropUndoSteps(int index)
{
    while (m_undo.index() > index) {
        const int top = m_undo.index() - 1;
        m_undo.undo();
        // An obsolete command is dropped by the redo that would replay it.
        const_cast<QUndoCommand*>(m_undo.command(top))->setObsolete(true);
        m_undo.redo();
    }
}

bool QSprites::saveIfExists(bool isCharacter)
{
    if (m_path.isEmpty() || !QFileInfo::exists(m_path))
        return false;
    return saveSff(m_path, isCharacter, 0, true, false);
}
