/*
 * Builds a QObject without a parent, so its creator has to delete it.
 */
#include "texteditor/qfilewatchobject.h"

QFileWatchObject::QFileWatchObject()
    : QObject(nullptr)
{
}

QFileWatchObject::~QFileWatchObject() = default;
