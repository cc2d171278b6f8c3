#pragma once
// Runs a dialog and clicks one standard button of its "buttonBox" once the
// dialog's own event loop runs; returns what exec() returned.

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTimer>

namespace dialogbuttons {

inline int execClicking(QDialog& dialog, QDialogButtonBox::StandardButton which)
{
    QTimer::singleShot(0, &dialog, [&dialog, which] {
        dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(which)->click();
    });
    return dialog.exec();
}

} // namespace dialogbuttons
