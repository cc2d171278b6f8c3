#pragma once
// A scripted answer to the SFF version dialog: records which button was
// preselected, then picks one (an empty name cancels).

#include <QDialog>
#include <QRadioButton>
#include <QString>
#include <QStringList>
#include <functional>

inline std::function<int(QDialog*)> answerSaveSpr(const QString& pick, QStringList* preselected)
{
    return [pick, preselected](QDialog* dialog) {
        for (QRadioButton* button : dialog->findChildren<QRadioButton*>()) {
            if (button->isChecked() && preselected)
                preselected->append(button->objectName());
        }
        QRadioButton* chosen = pick.isEmpty() ? nullptr : dialog->findChild<QRadioButton*>(pick);
        if (!chosen)
            return int(QDialog::Rejected);
        chosen->setChecked(true);
        return int(QDialog::Accepted);
    };
}
