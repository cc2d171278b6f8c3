#pragma once
// What the clipboard window asks the current main editor to do.

#include <QMetaType>

enum QClipboardAction {
    QClipboardCut = 0,
    QClipboardCopy = 1,
    QClipboardPaste = 2
};

Q_DECLARE_METATYPE(QClipboardAction)
