// QSprites: sprites out to loose image and palette files with a description
// (the editor's own export description or a SprMaker 2 definition file), and
// back in from an export description.

#include "sprites/qsprites.h"

#include "core/base/helpers.h"
#include "core/base/qmessages.h"
#include "core/base/savebatch.h"
#include "core/base/savefile.h"
#include "core/shared/exportdescriptionreader.h"
#include "sprites/codecs/imagefiles.h"
#include "sprites/sff/sffformat.h"
#include "sprites/undo/spriteinsert.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QTextStream>

#include <cstring>

namespace {

// "<group>-<number>" for each pair in order; a pair met again gets "_<count>".
QStringList numberedStems(const QList<QPair<int, int>>& pairs)
{
    // The pairs (0,0), (0,0), (5,1) give "0-0", "0-0_2", "5-1". The result keeps the order and
    // length of the input, so callers can look a stem up by sprite or palette index.
    QHash<QPair<int, int>, int> seen;
    QStringList stems;
    stems.reserve(pairs.size());
    for (const QPair<int, int>& pair : pairs) {
        const int met = ++seen[pair];
        QString stem = QStringLiteral("%1-%2").arg(pair.first).arg(pair.second);
        if (met > 1)
            stem += QStringLiteral("_%1").arg(met);
        stems.append(stem);
    }
    return stems;
}

// The description and loose files of a set of sprites and palettes, written
// as one batch. False when the description or one of its files could not be
// written.
bool exportSet(QSprites& archive, const QString& file, const QList<uint>& sprites, const QList<uint>& palettes, bool oneGroup)
{
    SaveBatch batch;
    bool filesWritten = true;
    const QString folder = QFileInfo(file).absolutePath() + QLatin1Char('/');
    bool cont = true;
    emit archive.progress(0, uint(sprites.size() + palettes.size()), cont);
    uint step = 0;
    // Counts one finished item and asks whether to go on. A listener cancels by setting the flag
    // to false; with no listener it stays true and the export runs to its end.
    const auto next = [&]() {
        bool go = true;
        emit archive.progress(++step, 0, go);
        return go;
    };
    // The sprite whose image file a sprite names: its own, or its owner's.
    const auto owner = [&archive](uint i) {
        // An owning or empty sprite names its own file. For a linked one the data holder is used,
        // then the plain link if that is in range, and the sprite itself as the last resort, so
        // the index returned can be used on the lists.
        const SpriteItem* s = archive.spriteItems()[int(i)];
        if (s->info.own || s->isEmptyRow())
            return i;
        const int holder = archive.dataHolder(i);
        return holder >= 0 ? uint(holder) : uint(s->info.link < uint(archive.count()) ? s->info.link : i);
    };
    // Built over the whole archive and not over the selection, because the lambdas below index
    // them with archive positions.
    const QStringList imageStems = archive.imageStems();
    const QStringList paletteStems = archive.paletteStems();
    const auto imageFileName = [&imageStems](uint i) { return imageStems.at(int(i)) + QStringLiteral(".png"); };
    const auto paletteFileName = [&paletteStems](uint k) { return paletteStems.at(int(k)) + QStringLiteral(".act"); };
    // Null when the palette index points past the list; the callers then write no palette for the
    // sprite.
    const auto paletteOf = [&archive](uint i) -> const PaletteItem* {
        const uint p = archive.spriteItems()[int(i)]->info.palette;
        return p < uint(archive.paletteCount()) ? archive.paletteItems()[int(p)] : nullptr;
    };

    const bool written = writeSaveFile(file, [&](QIODevice& out) {
        QTextStream text(&out);
        bool cancelled = false;
        // The suffix chooses the format: exactly "def" gives the SprMaker 2 definition, anything
        // else the editor's own description, which importSprites reads back.
        if (QFileInfo(file).suffix() != QLatin1String("def")) {
            text.setEncoding(QStringConverter::Utf8);
            text << ";0 link sprites, 1 no link sprites\n"
                 << "nolink = 0\n"
                 << ";0 always import the palette, 1 import only if all colors doesn't match to any existing palette\n"
                 << "noDuplicatePal = 0\n";
            // Palettes come before sprites because importSprites looks up a sprite's palette when
            // it meets the key, and the palette has to be in the archive by then.
            for (const uint k : palettes) {
                const PaletteInfo& p = archive.paletteItems()[int(k)]->info;
                text << "\n[PaletteDef]\ngroup = " << p.group << "\nnumber = " << p.number << "\nfile = "
                     << paletteFileName(k) << "\n";
                // A file that fails is remembered and the export goes on; the result is reported
                // at the end. The call stands on the right of &=, so it runs even after an earlier
                // failure.
                filesWritten &= archive.savePalette(k, folder + paletteFileName(k));
                if (!next()) {
                    cancelled = true;
                    break;
                }
            }
            for (int n = 0; n < sprites.size() && !cancelled; ++n) {
                const uint i = sprites[n];
                const SpriteItem* s = archive.spriteItems()[int(i)];
                text << "\n[SpriteDef]\ngroup = " << uint(s->info.group) << "\nimage = " << uint(s->info.number)
                     << "\nxaxis = " << s->info.x << "\nyaxis = " << s->info.y << "\nflags = " << uint(s->info.flags)
                     << "\n";
                // Palette references are written for indexed sprites only, as group and number,
                // since list positions can differ in the archive that imports them.
                if (s->size.imageFormat() == QImage::Format_Indexed8) {
                    if (const PaletteItem* p = paletteOf(i))
                        text << "palette = " << p->info.group << "," << p->info.number << "\n";
                }
                // A linked sprite names its owner's file. On import the same path is met a second
                // time and becomes a link again instead of a second copy.
                const QString name = imageFileName(owner(i));
                text << "file = " << name << "\n";
                if (s->info.own)
                    filesWritten &= archive.saveImage(i, folder + name, -1);
                cancelled = !next();
            }
        } else {
            text.setEncoding(QStringConverter::Latin1);
            // The maker refuses a compression its archive version does not
            // know: 2.00 codes 8-bit sprites as RLE8 and leaves true colour
            // raw, 2.01 codes them as PNG.
            text << "[Output]\nfilename = " << QFileInfo(file).completeBaseName() << ".sff\n\n"
                 << "[Option]\n"
                 << "sprite.compress.5 = lz5\n";
            if (archive.version() == Sff::Version201)
                text << "sprite.compress.8 = png8\n"
                     << "sprite.compress.24 = png24\n"
                     << "sprite.compress.32 = png32\n";
            else
                text << "sprite.compress.8 = rle8\n"
                     << "sprite.compress.24 = none\n";
            text << "sprite.decompressonload = 0\n"
                 << "pal.reversepng = 0\n";
            if (!palettes.isEmpty()) {
                text << "\n[Pal]\n";
                for (const uint k : palettes) {
                    const PaletteInfo& p = archive.paletteItems()[int(k)]->info;
                    // The last two numbers are the first and last palette entry, so 32 colours
                    // give "0,31" and 256 give "0,255".
                    text << p.group << "," << p.number << ", " << paletteFileName(k) << ", 0," << int(p.colors) - 1 << "\n";
                    filesWritten &= archive.savePalette(k, folder + paletteFileName(k));
                    if (!next()) {
                        cancelled = true;
                        break;
                    }
                }
            }
            // Tracks whether a [Sprite] section still has to be opened. Sprites without special
            // options are then listed one after another under the same heading.
            bool first = true;
            for (int n = 0; n < sprites.size() && !cancelled; ++n) {
                const uint i = sprites[n];
                const SpriteItem* s = archive.spriteItems()[int(i)];
                // File name, pixel format and palette are taken from the sprite holding the data,
                // while group, number, axis and flags are the sprite's own.
                const uint o = owner(i);
                const SpriteItem* holder = archive.spriteItems()[int(o)];
                const bool indexed = holder->size.imageFormat() == QImage::Format_Indexed8;
                const PaletteItem* palette = indexed ? paletteOf(o) : nullptr;
                // Bit 0 of the flags asks for decompression on load, and a palette with fewer than
                // 256 colours for the removal of colours. Either one needs an [Option] section.
                const bool decompress = s->info.flags & 1;
                const bool removeColors = palette && palette->info.colors < 256;
                // With oneGroup the first heading is written before any options. A first sprite
                // with options then gives [Sprite], [Option], [Sprite]; without oneGroup it gives
                // [Option], [Sprite].
                if (oneGroup && first)
                    text << "\n[Sprite]\n";
                // Options cannot stand among the sprite lines, so the list is interrupted for them
                // and a new [Sprite] section is opened for the line that follows.
                if (decompress || removeColors) {
                    text << "\n[Option]\n";
                    if (decompress)
                        text << "sprite.decompressonload = 1\n";
                    if (removeColors)
                        text << "sprite.removecolors = 32,255\n";
                    text << "\n[Sprite]\n";
                } else if (first && !oneGroup) {
                    text << "\n[Sprite]\n";
                }
                first = false;
                const QString name = imageFileName(o);
                text << uint(s->info.group) << "," << uint(s->info.number) << ", " << name << ", " << s->info.x << ","
                     << s->info.y;
                if (palette)
                    text << " ? usepal = " << palette->info.group << "," << palette->info.number;
                text << "\n";
                // Several linked sprites can share one name, and the first to need the file writes
                // it. The picture is taken from sprite i, so this works even when its owner is not
                // part of the exported set.
                if (!QFileInfo::exists(folder + name))
                    filesWritten &= archive.saveImage(i, folder + name, -1);
                cancelled = !next();
            }
        }
        // The stream buffers its text; without the flush, a failed write could still be pending
        // when the status is checked below.
        text.flush();
        // A cancelled export leaves the description that was there before.
        return !cancelled && text.status() == QTextStream::Ok;
    });
    // The commit stands first so that it runs whatever the other two say. Success needs all three:
    // the batch, the description and the loose files.
    return batch.commit() && written && filesWritten;
}

} // namespace

// Draws the sprite on a canvas that reaches left, top, right and bottom from the axis, so sprites
// exported with the same four values line up. A single value may be negative as long as the width
// and the height come out positive.
bool QSprites::exportImage(uint index, const QString& file, int left, int top, int right, int bottom, int palette)
{
    const QImage sprite = image(index, palette);
    if (sprite.isNull() || left + right <= 0 || top + bottom <= 0)
        return false;
    QImage canvas(left + right, top + bottom, sprite.format());
    if (canvas.isNull())
        return false;
    // A new QImage has undefined contents and an empty colour table. The table is copied and the
    // pixels are zeroed, which gives index 0 around an indexed sprite.
    canvas.setColorTable(sprite.colorTable());
    std::memset(canvas.bits(), 0, size_t(canvas.sizeInBytes()));

    // The axis lands at (left, top); whatever of the sprite lies outside the
    // canvas is left out rather than written past it.
    const SpriteInfo info = this->info(index);
    // With left 50 and an axis of 20, column 0 of the sprite lands at 30 and the axis column at
    // 50. With left 10 and an axis of 25, x0 is -15, so copying starts at sprite column 15 and
    // canvas column 0.
    const int x0 = left - info.x, y0 = top - info.y;
    // One byte for an indexed sprite, four for a 32-bit one; the column offsets below are
    // multiplied by it.
    const int bytesPerPixel = sprite.depth() / 8;
    // The visible columns are from up to, but not including, to. When none are visible, from is
    // not below to and the loop does not run at all.
    const int from = qMax(0, -x0), to = qMin(sprite.width(), canvas.width() - x0);
    for (int y = 0; y < sprite.height() && from < to; ++y) {
        const int cy = y0 + y;
        if (cy < 0 || cy >= canvas.height())
            continue;
        std::memcpy(canvas.scanLine(cy) + (x0 + from) * bytesPerPixel, sprite.constScanLine(y) + from * bytesPerPixel,
                    size_t((to - from) * bytesPerPixel));
    }

    return writeSaveFile(file, [&](QIODevice& out) { return writeImageFile(out, canvas, file); });
}

QStringList QSprites::imageStems() const
{
    // One pair per sprite, empty rows included: leaving one out would shift the stems of all
    // sprites behind it.
    QList<QPair<int, int>> pairs;
    for (const SpriteItem* s : m_sprites)
        pairs.append({int(s->info.group), int(s->info.number)});
    return numberedStems(pairs);
}

QStringList QSprites::paletteStems() const
{
    QList<QPair<int, int>> pairs;
    for (const PaletteItem* p : m_palettes)
        pairs.append({int(p->info.group), int(p->info.number)});
    return numberedStems(pairs);
}

// Takes every sprite and palette in list order, including palettes that no sprite uses.
bool QSprites::exportSprites(const QString& file)
{
    QList<uint> sprites, palettes;
    for (int i = 0; i < count(); ++i)
        sprites.append(uint(i));
    for (int k = 0; k < paletteCount(); ++k)
        palettes.append(uint(k));
    return exportSet(*this, file, sprites, palettes, false);
}

// Besides the sprites of the group, just the palettes that its indexed sprites refer to are
// exported, in the order of first use.
bool QSprites::exportGroup(quint16 group, const QString& file)
{
    QList<uint> sprites, palettes;
    for (int i = 0; i < count(); ++i) {
        const SpriteItem* s = m_sprites[i];
        if (s->info.group != group)
            continue;
        sprites.append(uint(i));
        // Indexes past the palette list are skipped, since exportSet reads the palette items
        // without a check of its own. The contains() test keeps a shared palette from being
        // written twice.
        if (s->size.imageFormat() == QImage::Format_Indexed8 && s->info.palette < paletteCount()
            && !palettes.contains(s->info.palette))
            palettes.append(s->info.palette);
    }
    return exportSet(*this, file, sprites, palettes, true);
}

// Returns a refusal text when the description itself cannot be read, and an empty string
// otherwise. Trouble with single files goes to the message list and the import carries on with the
// next item.
QString QSprites::importSprites(const QString& file, int index)
{
    const FileRead read = readRegularFile(file, FileKind::Text);
    if (!read)
        return read.refusal;
    const QString text = QString::fromUtf8(read.bytes);
    const QString folder = QFileInfo(file).absolutePath();
    // A negative index means the end, and one past the end is brought back to it. From here on cur
    // is the row of the sprite being read.
    uint cur = index < 0 ? uint(count()) : qMin(uint(index), uint(count()));

    beginMacro(QStringLiteral("import"));
    bool noLink = false, noDuplicatePal = false;
    // Maps an image path to the sprite that loaded it. The stored indexes stay right during the
    // import, because new rows go in at cur, behind the sprites already imported.
    QHash<QString, uint> loaded;
    QRGBPal entries;
    int paletteGroup = 0, paletteNumber = -1;
    enum { None, Palette, Sprite } section = None;

    ExportDescriptionReader reader(text, folder, {QStringLiteral("SpriteDef"), QStringLiteral("PaletteDef")});
    // Only files inside the export's folder are read.
    const auto reportRefused = [&]() {
        if (!reader.refusedFile().isEmpty() && m_messages)
            m_messages->addError(reader.refusal(file));
    };
    for (auto item = reader.next(); item != ExportDescriptionReader::End; item = reader.next()) {
        const QString name = reader.name();
        const auto is = [&name](const char* key) { return name.compare(QLatin1String(key), Qt::CaseInsensitive) == 0; };
        switch (item) {
        case ExportDescriptionReader::Option: {
            int value = 0;
            if (is("noLink"))
                noLink = reader.intValue(value) && value > 0;
            else if (name == QLatin1String("noDuplicatePal"))
                noDuplicatePal = reader.intValue(value) && value > 0;
            break;
        }
        case ExportDescriptionReader::SectionStart:
            if (name == QLatin1String("PaletteDef")) {
                section = Palette;
                // Colours left from the previous section must not show up in a palette whose own
                // file cannot be read.
                entries = QRGBPal();
            } else {
                // The row exists from the start of the section so that the keys can fill it in any
                // order. Recording is off because the finished sprite is recorded once, at the end
                // of the section.
                section = Sprite;
                setRecordUndo(false);
                insertImage(cur);
                setRecordUndo(true);
            }
            break;
        case ExportDescriptionReader::Key: {
            int value = 0, second = 0;
            QString path;
            if (section == Palette) {
                if (is("group") && reader.intValue(value))
                    paletteGroup = qint16(value);
                else if (is("number") && reader.intValue(value))
                    paletteNumber = qint16(value);
                else if (is("file") && reader.fileValue(path)) {
                    QString why;
                    if (!loadPalette(path, entries.bytes(), &why) && m_messages)
                        m_messages->addError(tr("%1: the palette was not read: %2").arg(QDir::toNativeSeparators(path), why));
                } else if (is("file"))
                    reportRefused();
                // Leaves before the sprite code below, as no row was inserted for a palette
                // section.
                break;
            }
            // This is the row inserted at the start of the section. The keys write to it directly,
            // with numbers cut to 16 bits.
            SpriteItem* sprite = m_sprites[int(cur)];
            SpriteInfo& info = sprite->info;
            if (is("group") && reader.intValue(value))
                info.group = quint16(value);
            else if ((is("number") || is("image")) && reader.intValue(value))
                info.number = quint16(value);
            else if (is("xaxis") && reader.intValue(value))
                info.x = qint16(value);
            else if (is("yaxis") && reader.intValue(value))
                info.y = qint16(value);
            else if (is("flags") && reader.intValue(value))
                info.flags = quint16(value);
            else if (is("palette") && reader.pairValue(value, second)) {
                // Searches the palettes present so far, both those of the archive and those from
                // earlier sections. When the pair is unknown, the palette index stays as it was.
                const int p = findPalette(0, qint16(value), qint16(second));
                if (p >= 0)
                    info.palette = quint16(p);
            } else if ((is("file") || is("pcxfile")) && !reader.fileValue(path)) {
                // The failing fileValue() is tested first, so the next branch can rely on path
                // being filled in.
                reportRefused();
            } else if (is("file") || is("pcxfile")) {
                const auto found = loaded.constFind(path);
                // A path met before becomes a link to the sprite that loaded it. With noLink set
                // the file is read again and the sprite gets its own copy.
                if (!noLink && found != loaded.constEnd()) {
                    // A section may name more than one file, so a picture loaded earlier in it is
                    // dropped before the sprite turns into a link.
                    if (sprite->cacheId)
                        m_cache.remove(sprite->cacheId);
                    sprite->cacheId = 0;
                    sprite->codec = 0;
                    info.own = false;
                    info.link = quint16(*found);
                    sprite->size = m_sprites[int(*found)]->size;
                } else {
                    // A file that cannot be read gives a null image, which changeImage refuses.
                    // The row then stays empty and is taken out at the end of the section.
                    QImage picture = loadImageFile(path);
                    setRecordUndo(false);
                    // Mode 255 leaves the palette index alone, so a palette key counts whether it
                    // stands before or after the file key. The group and number passed here have
                    // no effect in this mode.
                    changeImage(cur, picture, 255, false, 1, 1);
                    setRecordUndo(true);
                    loaded.insert(path, cur);
                }
            }
            break;
        }
        case ExportDescriptionReader::SectionEnd:
            // Added only now, when group, number and colours have all been read, whatever their
            // order in the section.
            if (section == Palette) {
                addPalette(entries.bytes(), noDuplicatePal, qint16(paletteGroup), qint16(paletteNumber));
            } else if (section == Sprite) {
                const SpriteItem* sprite = m_sprites[int(cur)];
                if (sprite->isEmptyRow()) {
                    // Written out, a sprite without an image would become a link to sprite 0.
                    if (m_messages)
                        m_messages->addError(tr("%1: sprite %2,%3 has no image that could be read and is not imported")
                                                 .arg(QDir::toNativeSeparators(file))
                                                 .arg(uint(sprite->info.group))
                                                 .arg(uint(sprite->info.number)));
                    // The insertion of this row was not recorded, so its removal must not be
                    // either. As cur does not advance, the next sprite takes the same place.
                    setRecordUndo(false);
                    remove(cur);
                    setRecordUndo(true);
                } else {
                    // Records the sprite with its picture and info as one insertion. Starting at 5
                    // with three sprites of which the second is unreadable, the first stays at 5,
                    // the second comes and goes at 6, and the third ends up at 6.
                    m_undo.push(new SpriteInsert(this, cur, image(cur, -1), sprite->info));
                    ++cur;
                }
            }
            section = None;
            break;
        case ExportDescriptionReader::End:
            break;
        }
    }
    // Closes the macro opened before the first section, so a single undo takes back the whole
    // import.
    endMacro();
    markChanged();
    return QString();
}
