#include "media/animations/qanimations.h"

#include <QClipboard>
#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextCodec>

#include "core/base/helpers.h"
#include "core/base/qmessages.h"
#include "core/base/savefile.h"
#include "media/animations/animrecordpool.h"
#include "media/animations/qairwriter.h"
#include "media/animations/qanimationparser.h"

namespace {

AnimRecordPool<AnimFrame>& framePool()
{
    static AnimRecordPool<AnimFrame> pool;
    return pool;
}

AnimRecordPool<AnimAction>& actionPool()
{
    static AnimRecordPool<AnimAction> pool;
    return pool;
}

// Made at start-up, before any project, as the pools' owner expects.
const bool poolsReady = (framePool(), actionPool(), true);

} // namespace

// ---- Pools ---------------------------------------------------------------

AnimFrame* QAnimations::allocFrame()
{
    return framePool().alloc();
}

AnimAction* QAnimations::allocAction()
{
    return actionPool().alloc();
}

void QAnimations::releaseFrame(AnimFrame* frame)
{
    framePool().release(frame);
}

void QAnimations::releaseAction(AnimAction* action)
{
    actionPool().release(action);
}

void QAnimations::recycleFrame(AnimFrame* frame)
{
    for (QList<QRect>& boxes : frame->clsn)
        boxes.clear();
    releaseFrame(frame);
}

void QAnimations::recycleAction(AnimAction* action)
{
    for (AnimFrame* frame : std::as_const(action->frames))
        recycleFrame(frame);
    action->frames.clear();
    releaseAction(action);
}

void QAnimations::trimFramePool()
{
    framePool().trim();
}

void QAnimations::trimActionPool()
{
    actionPool().trim();
}

void QAnimations::freePools()
{
    Q_UNUSED(poolsReady);
    framePool().freeAll();
    actionPool().freeAll();
}

AnimFrame* QAnimations::newFrame()
{
    AnimFrame* frame = allocFrame();
    for (qint32& line : frame->lines)
        line = -1;
    frame->data = AnimFrameData();
    frame->data.group = -1;
    frame->data.time = 10;
    for (QList<QRect>& boxes : frame->clsn)
        boxes.clear();
    return frame;
}

AnimAction* QAnimations::newAction(int number)
{
    AnimAction* action = allocAction();
    action->firstLine = -1;
    action->headerLine = -1;
    action->name = QString();
    action->number = number;
    action->frames.clear();
    return action;
}

// ---- Construction --------------------------------------------------------

QAnimations::QAnimations(QMessages* messages)
    : QOrganizableObject(nullptr), messages(messages), codecName("UTF-8")
{
}

QAnimations::~QAnimations()
{
    clear();
    trimActionPool();
    trimFramePool();
}

void QAnimations::touch()
{
    modified = true;
    emit changed();
}

// ---- Queries -------------------------------------------------------------

int QAnimations::count() const
{
    return int(actions.size());
}

int QAnimations::rowCount(const QModelIndex& parent) const
{
    // Rows are actions only; an action has no child rows.
    return parent.isValid() ? 0 : count();
}

QVariant QAnimations::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || !validAction(index.row()))
        return QVariant();
    const AnimAction* action = actions.at(index.row());
    return QStringLiteral("%1 - %2").arg(QString::number(action->number), action->name);
}

int QAnimations::frameCount(int i) const
{
    return validAction(i) ? int(actions.at(i)->frames.size()) : 0;
}

AnimActionInfo QAnimations::actionInfo(int i) const
{
    AnimActionInfo info;
    if (validAction(i)) {
        info.name = actions.at(i)->name;
        info.number = actions.at(i)->number;
    }
    return info;
}

int QAnimations::indexOfNumber(int number, int except) const
{
    for (int i = 0; i < actions.size(); ++i) {
        if (i != except && actions.at(i)->number == number)
            return i;
    }
    return -1;
}

AnimFrameData QAnimations::frame(int i, int j) const
{
    return validFrame(i, j) ? actions.at(i)->frames.at(j)->data : AnimFrameData();
}

QList<QRect>* QAnimations::clsnList(int i, int j, int kind)
{
    if (!validFrame(i, j) || kind < 0 || kind > 3)
        return nullptr;
    return &actions.at(i)->frames.at(j)->clsn[kind];
}

int QAnimations::find(int start, const QString& text) const
{
    for (int i = qMax(start, 0); i < count(); ++i) {
        const AnimAction* action = actions.at(i);
        if (QString::number(action->number) == text || action->name == text)
            return i;
    }
    return -1;
}

// ---- Edits ---------------------------------------------------------------

void QAnimations::setFrame(int i, int j, const AnimFrameData& data)
{
    if (!validFrame(i, j))
        return;
    actions.at(i)->frames.at(j)->data = data;
    touch();
}

void QAnimations::setActionName(int i, const AnimActionInfo& info)
{
    if (!validAction(i))
        return;
    actions.at(i)->name = info.name;
    actions.at(i)->number = info.number;
    touch();
}

void QAnimations::insertFrame(int i, int j)
{
    if (!validAction(i) || j < 0)
        return;
    QList<AnimFrame*>& frames = actions.at(i)->frames;
    AnimFrame* frame = newFrame();
    if (j >= frames.size())
        frames.append(frame);
    else
        frames.insert(j, frame);
    touch();
}

void QAnimations::appendFrame(int i)
{
    if (!validAction(i))
        return;
    actions.at(i)->frames.append(newFrame());
    touch();
}

void QAnimations::removeFrame(int i, int j)
{
    if (!validFrame(i, j))
        return;
    recycleFrame(actions.at(i)->frames.takeAt(j));
    touch();
}

void QAnimations::appendAction()
{
    const int row = count();
    beginInsertRows(QModelIndex(), row, row);
    actions.append(newAction(row));
    endInsertRows();
    touch();
    appendFrame(row);
}

void QAnimations::insertAction(int i)
{
    if (i < 0)
        return;
    if (i >= count()) {
        appendAction();
        return;
    }
    beginInsertRows(QModelIndex(), i, i);
    actions.insert(i, newAction(count()));
    endInsertRows();
    touch();
    appendFrame(i);
}

void QAnimations::duplicateAction(int i, int number)
{
    if (!validAction(i))
        return;
    const AnimAction* source = actions.at(i);
    AnimAction* copy = newAction(number == -1 ? source->number : number);
    copy->name = source->name;
    for (const AnimFrame* frame : source->frames) {
        AnimFrame* f = allocFrame();
        f->data = frame->data;
        for (qint32& line : f->lines)
            line = -1;
        for (int k = 0; k < 4; ++k)
            f->clsn[k] = frame->clsn[k];
        copy->frames.append(f);
    }
    beginInsertRows(QModelIndex(), i + 1, i + 1);
    actions.insert(i + 1, copy);
    endInsertRows();
    touch();
}

void QAnimations::removeAction(int i)
{
    if (!validAction(i))
        return;
    beginRemoveRows(QModelIndex(), i, i);
    recycleAction(actions.takeAt(i));
    endRemoveRows();
    touch();
}

void QAnimations::clear()
{
    if (!actions.isEmpty()) {
        beginRemoveRows(QModelIndex(), 0, count() - 1);
        for (AnimAction* action : std::as_const(actions))
            recycleAction(action);
        actions.clear();
        endRemoveRows();
    }
    codecName = "UTF-8";
    path = QString();
    modified = false;
    emit changed();
}

void QAnimations::move(uint from, uint to)
{
    if (from == to || from >= uint(count()) || to >= uint(count()))
        return;
    const int f = int(from);
    const int t = int(to);
    if (!beginMoveRows(QModelIndex(), f, f, QModelIndex(), t > f ? t + 1 : t))
        return;
    actions.move(f, t);
    endMoveRows();
    touch();
}

void QAnimations::autoOrganize()
{
    // A stable insertion sort by number, one announced move per step.
    organizeByInsertion(
        count(), [this](int i, int j) { return actions.at(i)->number < actions.at(j)->number; },
        [this](uint from, uint to) { move(from, to); });
}

// ---- AIR text in ---------------------------------------------------------

bool QAnimations::load(const QString& path, int codePage, bool noPath)
{
    QFile file(path);
    if (!openRegularFile(file))
        return false;
    if (const QString refusal = fileCeilingProblem(file, FileKind::Animations); !refusal.isEmpty()) {
        if (messages)
            messages->addError(refusal);
        return false;
    }
    clear();
    fileName = QFileInfo(path).fileName();
    if (!noPath) {
        this->path = path;
        m_onDisk.note(path);
    }

    QTextCodec* codec = detectCodec(&file, codePage);
    if (!codec) // keeps every byte, so a save writes back what was read
        codec = QTextCodec::codecForName("ISO-8859-1");
    const QByteArray bytes = file.read(file.size());
    QTextCodec::ConverterState state;
    QString text = codec->toUnicode(bytes.constData(), int(bytes.size()), &state);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);

    QAnimationParser parser(messages, fileName);
    parser.setText(text);
    while (parser.token() != TokenEndOfText)
        actions.append(parser.parseAction());

    codecName = codec->name();
    modified = false;
    emit changed();
    if (!actions.isEmpty()) {
        beginInsertRows(QModelIndex(), 0, count() - 1);
        endInsertRows();
    }
    return true;
}

QAnimations::TextProblem QAnimations::actionTextProblem(const QString& text, int* line, int* number)
{
    QAnimationParser parser(nullptr, QString());
    parser.setText(text);
    if (parser.token() == TokenEndOfText) {
        // Where a header was looked for: the first line with more than blanks and a comment.
        const QStringList lines = text.split(QLatin1Char('\n'));
        int at = 0;
        while (at < lines.size() && lines.at(at).section(QLatin1Char(';'), 0, 0).trimmed().isEmpty())
            ++at;
        *line = at < lines.size() ? at + 1 : 1;
        return NoActionHeader;
    }
    AnimAction* action = parser.parseAction();
    const bool framed = !action->frames.isEmpty();
    *line = action->headerLine + 1;
    if (number)
        *number = action->number;
    recycleAction(action);
    return framed ? NoTextProblem : NoFrame;
}

bool QAnimations::updateFromText(int i, const QString& text, const QString& source, bool keepOnErrors)
{
    if (!validAction(i))
        return false;
    // The header names the action by the number the author reads, which the
    // text may change: the parser's messages are gathered first and follow it.
    QMessages found;
    QAnimationParser parser(&found, source.isEmpty() ? fileName : source);
    parser.setText(text);
    AnimAction* action = parser.parseAction();
    const bool refused = keepOnErrors && found.takeNews().errors > 0;
    if (messages) {
        const qint32 number = action->headerLine >= 0 ? action->number : actions.at(i)->number;
        messages->addInfo(tr("Update animation %1 from text").arg(number));
        messages->append(found);
        if (refused)
            messages->addInfo(tr("Animation %1 was not changed: mend the errors above in the text and apply it again.")
                                  .arg(actions.at(i)->number));
    }
    if (refused) {
        recycleAction(action);
        return false;
    }
    recycleAction(actions.at(i));
    actions[i] = action;
    touch();
    return true;
}

bool QAnimations::pasteAction(int i)
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QString text = clipboard ? clipboard->text() : QString();
    // An empty text would only make an animation without frames.
    if (text.isEmpty())
        return false;
    const int position = count() == 0 || i < 0 || i >= count() ? count() : i;
    insertAction(position);
    updateFromText(position, text);
    return true;
}

void QAnimations::addClsnFromText(int i, int j, const QString& text)
{
    if (!validFrame(i, j))
        return;
    if (messages)
        messages->addInfo(tr("Add CLSNs to the animation %1, frame %2 from text").arg(actions.at(i)->number).arg(j));
    QAnimationParser parser(messages, fileName);
    parser.setClsnText(text);
    QList<QRect> lists[4];
    parser.parseClsnSections(lists);
    AnimFrame* frame = actions.at(i)->frames.at(j);
    for (int k = 0; k < 4; ++k)
        frame->clsn[k] += lists[k];
    touch();
}

// ---- AIR text out --------------------------------------------------------

bool QAnimations::save(const QString& path, bool utf8, bool asCopy)
{
    QTextCodec* codec = utf8 ? nullptr : QTextCodec::codecForName(codecName);
    if (!codec)
        codec = QTextCodec::codecForName("UTF-8");

    QString text = QAirWriter::banner();
    for (const AnimAction* action : std::as_const(actions))
        text += QLatin1String("\r\n") + QAirWriter::actionText(*action) + QLatin1String("\r\n");
    const QByteArray bytes = QAirWriter::encode(text, codec);

    // The user's file is replaced only once the whole text is on disk.
    if (!writeSaveFile(path, [&](QIODevice& file) { return file.write(bytes) == bytes.size(); }))
        return false;

    // A copy (backup, export) leaves the live model as it was.
    if (!asCopy) {
        fileName = QFileInfo(path).fileName();
        // A file saved as UTF-8 stays UTF-8 on its next save.
        codecName = codec->name();
        modified = false;
        this->path = path;
        m_onDisk.note(path);
        emit changed();
    }
    return true;
}

bool QAnimations::saveInPlace()
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return false;
    return save(path, false, false);
}

QString QAnimations::actionText(int i) const
{
    return validAction(i) ? QAirWriter::actionText(*actions.at(i)) : QString();
}

void QAnimations::copyAction(int i) const
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(validAction(i) ? actionText(i) : QString(QLatin1String("")));
}

QString QAnimations::clsnSectionText(const QList<QRect>& boxes, const QString& name,
                                     const QString& suffix)
{
    return QAirWriter::clsnSectionText(boxes, name, suffix);
}

// ---- Bug-report stream ---------------------------------------------------

namespace {

// The fewest bytes an action, a frame and a box take in the stream; a count
// that cannot fit in what is left marks the stream as damaged.
const qint64 kActionBytes = 4 + 4 * 4;
const qint64 kFrameBytes = 51 + 16 * 4 + 4 * 4; // values, source lines, box counts
const qint64 kBoxBytes = 4 * 4;

bool fits(QIODevice* device, qint32 count, qint64 each)
{
    if (count < 0)
        return false;
    return device->isSequential() || qint64(count) * each <= device->bytesAvailable();
}

} // namespace

void QAnimations::writeStream(QIODevice* device) const
{
    QDataStream out(device);
    out.setVersion(QDataStream::Qt_4_6);
    out.setByteOrder(QDataStream::BigEndian);
    out << QByteArray();
    out << qint32(actions.size());
    for (const AnimAction* action : actions) {
        out << action->name << qint32(action->number) << qint32(action->firstLine)
            << qint32(action->headerLine) << qint32(action->frames.size());
        for (const AnimFrame* frame : action->frames) {
            const AnimFrameData& d = frame->data;
            out << double(d.angle) << qint32(d.x) << qint32(d.y) << qint8(d.flip)
                << qint16(d.group) << d.iAngle << d.iBlend << qint16(d.number) << d.iOffset
                << d.iScale << d.loop << double(d.scaleX) << double(d.scaleY) << qint32(d.time)
                << qint8(d.trans) << qint16(d.dst) << qint16(d.src);
            for (qint32 line : frame->lines)
                out << line;
            for (const QList<QRect>& boxes : frame->clsn) {
                out << qint32(boxes.size());
                for (const QRect& box : boxes)
                    out << qint32(box.left()) << qint32(box.top()) << qint32(box.right())
                        << qint32(box.bottom());
            }
        }
    }
}

bool QAnimations::readStream(QIODevice* device)
{
    QDataStream in(device);
    in.setVersion(QDataStream::Qt_4_6);
    in.setByteOrder(QDataStream::BigEndian);

    QByteArray reserved;
    in >> reserved;
    qint32 actionCount = 0;
    in >> actionCount;
    if (in.status() != QDataStream::Ok || !fits(device, actionCount, kActionBytes))
        return false;

    for (qint32 a = 0; a < actionCount; ++a) {
        AnimAction* action = newAction(0);
        qint32 frameCount = 0;
        in >> action->name >> action->number >> action->firstLine >> action->headerLine
            >> frameCount;
        bool ok = in.status() == QDataStream::Ok && fits(device, frameCount, kFrameBytes);
        for (qint32 f = 0; ok && f < frameCount; ++f) {
            AnimFrame* frame = newFrame();
            action->frames.append(frame);
            AnimFrameData& d = frame->data;
            double angle = 0, scaleX = 0, scaleY = 0;
            qint16 dst = 0, src = 0;
            in >> angle >> d.x >> d.y >> d.flip >> d.group >> d.iAngle >> d.iBlend >> d.number
                >> d.iOffset >> d.iScale >> d.loop >> scaleX >> scaleY >> d.time >> d.trans >> dst
                >> src;
            d.angle = float(angle);
            d.scaleX = float(scaleX);
            d.scaleY = float(scaleY);
            d.dst = quint16(dst);
            d.src = quint16(src);
            for (qint32& line : frame->lines)
                in >> line;
            for (QList<QRect>& boxes : frame->clsn) {
                qint32 boxCount = 0;
                in >> boxCount;
                if (in.status() != QDataStream::Ok || !fits(device, boxCount, kBoxBytes)) {
                    ok = false;
                    break;
                }
                for (qint32 b = 0; b < boxCount; ++b) {
                    qint32 left = 0, top = 0, right = 0, bottom = 0;
                    in >> left >> top >> right >> bottom;
                    boxes.append(QRect(QPoint(left, top), QPoint(right, bottom)));
                }
            }
            ok = ok && in.status() == QDataStream::Ok;
        }
        if (!ok) {
            // A damaged or cut-off action is dropped whole; those before it stay.
            recycleAction(action);
            return false;
        }
        actions.append(action);
    }
    return true;
}

void QAnimations::appendActionsFrom(QAnimations& source)
{
    if (&source == this || source.actions.isEmpty())
        return;
    const int first = count();
    beginInsertRows(QModelIndex(), first, first + int(source.actions.size()) - 1);
    source.beginResetModel();
    actions.append(source.actions);
    source.actions.clear();
    source.endResetModel();
    endInsertRows();
    touch();
}
