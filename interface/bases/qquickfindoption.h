#pragma once
// Options that the find tools send with every search, as keys of a
// QMap<QQuickFindOption,bool>; a key the map lacks counts as off.

#include <QMap>
#include <QMetaType>

enum QQuickFindOption {
    QQuickFindRegExp = 0,
    QQuickFindCaseSensitive = 1,
    QQuickFindBackward = 2,
    QQuickFindCircular = 3
};

Q_DECLARE_METATYPE(QQuickFindOption)
