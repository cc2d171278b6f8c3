#pragma once
// A form's widget by object name; a missing one ends the test at once, naming it.

#include <QObject>
#include <QtGlobal>

template <typename T>
T* namedChild(const QObject* parent, const char* name)
{
    T* found = parent->findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("no widget %s", name);
    return found;
}
