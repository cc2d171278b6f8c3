/*
 * Constructs the object without a QObject parent, so no parent deletes it.
 */
#include "texteditor/document/qfilewatchobject.h"

QFileWatchObject::QFileWatchObject()
    : QObject(nullptr)
{
}

QFileWatchObject::~QFileWatchObject() = default;
