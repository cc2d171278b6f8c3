#pragma once
// "Import from another project" for sounds and animations: the source among
// the other open projects, which of its items to take and how the copies
// are numbered, handed over as one record.

#include "editors/sprites/dialogs/archive/importrange.h"

#include <QDialog>

class QProject;

namespace Ui {
class TabImport;
}

struct TabImportOptions : ImportRange
{
    // The main number a copy gets (16 bits: 65535 + 1 is 0).
    quint16 renumbered(quint16 number) const
    {
        if (!reNum)
            return number;
        return quint16(add ? number + addVal : addVal);
    }
};

class TabImport : public QDialog
{
    Q_OBJECT
public:
    // Lists every open project but exclude; groupLabel names the first range.
    TabImport(QWidget* parent, QProject* exclude, const QString& groupLabel);
    ~TabImport() override;

    // The choice, each range with its lower bound first.
    TabImportOptions options() const;

public slots:
    void grpFChanged(int value);
    void grpTChanged(int value);
    void numChanged(int value);

private:
    Ui::TabImport* ui;
    QProject* m_exclude;
};
