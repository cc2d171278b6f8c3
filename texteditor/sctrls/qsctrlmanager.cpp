/*
 * Keeps the base names of one folder's .sctrl files as the rows of a list model and reads a row's
 * file on request. reload fills the name list, rowCount and data answer from it, and text rebuilds
 * the file path from folder, name and suffix, so an index is good only until the next reload. The
 * process-wide pointer is set from outside and cleared when its object is destroyed.
 */
#include "texteditor/sctrls/qsctrlmanager.h"

#include "core/base/helpers.h"
#include "texteditor/document/textencoding.h"

#include <QDir>
#include <QFileInfo>

namespace {
QSCtrlManager* g_templates = nullptr;
}

QSCtrlManager* QSCtrlManager::instance()
{
    return g_templates;
}

void QSCtrlManager::setInstance(QSCtrlManager* manager)
{
    g_templates = manager;
}

QSCtrlManager::~QSCtrlManager()
{
    if (g_templates == this)
        g_templates = nullptr;
}

QSCtrlManager::QSCtrlManager(const QString& templatesFolder)
    : folder(templatesFolder)
{
    while (folder.size() > 1 && (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))))
        folder.chop(1);
    reload();
}

void QSCtrlManager::reload()
{
    // Row ranges are inclusive, so an empty list has to skip the call: 0 to -1 is no valid range.
    if (!names.isEmpty()) {
        beginRemoveRows(QModelIndex(), 0, names.size() - 1);
        names.clear();
        endRemoveRows();
    }
    QStringList found;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files | QDir::Readable | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (entry.suffix() == QLatin1String("sctrl"))
            found.append(entry.completeBaseName());
    }
    if (!found.isEmpty()) {
        beginInsertRows(QModelIndex(), 0, found.size() - 1);
        names = found;
        endInsertRows();
    }
}

int QSCtrlManager::rowCount(const QModelIndex&) const
{
    return names.size();
}

QVariant QSCtrlManager::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() < 0 || index.row() >= names.size())
        return QVariant();
    return names.at(index.row());
}

QString QSCtrlManager::text(const QModelIndex& index, int codepage, QString* refusal) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= names.size())
        return QString();
    // Templates are written as UTF-8; older ones in the configured code page.
    const FileRead read =
        readRegularFile(folder + QLatin1Char('/') + names.at(index.row()) + QStringLiteral(".sctrl"), FileKind::Text);
    // Set after a successful read too, so an old message does not survive; an invalid index
    // returns earlier and leaves it untouched.
    if (refusal)
        *refusal = read.refusal;
    if (!read)
        return QString();
    return TextEncoding::decode(TextEncoding::codecForBytes(read.bytes, codepage), read.bytes);
}
