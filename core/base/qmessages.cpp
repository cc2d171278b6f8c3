/*
 * Keeps messages as rows of a list model. The add methods and append() all go through one private
 * method, which announces the row to the views and counts errors and warnings; told marks how far
 * takeNews() has reported, and data() turns a kind into its icon.
 */
#include "core/base/qmessages.h"

#include <QIcon>
#include <QMutexLocker>

// The icons live in this static library's resources, which the linker would
// drop unless something refers to them.
static void initCoreResources()
{
    // A local static is initialised once, so later lists skip the registration.
    static const bool done = [] {
        Q_INIT_RESOURCE(core);
        return true;
    }();
    Q_UNUSED(done);
}

QMessages::QMessages() : QAbstractListModel(nullptr) { initCoreResources(); }

QMessages::~QMessages() = default;

void QMessages::addError(const QString& text) { add(MessageError, text); }

void QMessages::addWarning(const QString& text) { add(MessageWarning, text); }

void QMessages::addInfo(const QString& text) { add(MessageInfo, text); }

void QMessages::add(MessageKind kind, const QString& text)
{
    const int n = items.size();
    beginInsertRows(QModelIndex(), n, n);
    {
        // Released before endInsertRows(): a slot run from there that calls takeNews() would
        // otherwise deadlock, as this QMutex is not recursive.
        QMutexLocker locker(&lock);
        items.append(MessageItem{kind, text});
        if (kind == MessageError || kind == MessageWarning)
            ++problems;
    }
    endInsertRows();
}

void QMessages::append(const QMessages& other)
{
    for (const MessageItem& item : other.items)
        add(item.kind, item.text);
}

void QMessages::clear()
{
    // With no rows the range would end at -1, which beginRemoveRows() does not take; told is
    // already 0 then.
    if (items.isEmpty())
        return;
    beginRemoveRows(QModelIndex(), 0, items.size() - 1);
    items.clear();
    told = 0;
    endRemoveRows();
}

MessageNews QMessages::takeNews()
{
    QMutexLocker locker(&lock);
    MessageNews news;
    // With told 2 and five rows, rows 2 to 4 are looked at and told becomes 5; information rows
    // are passed over yet count as told.
    for (int row = told; row < items.size(); ++row) {
        if (items.at(row).kind == MessageError)
            ++news.errors;
        else if (items.at(row).kind == MessageWarning)
            ++news.warnings;
    }
    told = int(items.size());
    return news;
}

int QMessages::rowCount(const QModelIndex&) const { return items.size(); }

QVariant QMessages::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= items.size())
        return QVariant();
    const MessageItem& item = items.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return item.text;
    case Qt::DecorationRole:
        switch (item.kind) {
        case MessageWarning:
            return QIcon(QStringLiteral(":/imgs/Imgs/warn.png"));
        case MessageInfo:
            return QIcon(QStringLiteral(":/imgs/Imgs/info.png"));
        default:
            return QIcon(QStringLiteral(":/imgs/Imgs/error.png"));
        }
    default:
        return QVariant();
    }
}
