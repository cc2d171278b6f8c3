#pragma once
// "Import from another project" for sounds and animations: the source among
// the other open projects, which of its items to take and how the copies
// are numbered, handed over as one record.

#include <QDialog>

class QProject;

namespace Ui {
class TabImport;
}

struct TabImportOptions
{
    QProject* project = nullptr;  // the source
    bool grp = false;             // only main numbers grpFrom <= g <= grpTo
    bool onlyIdx = false;         // only second indexes idxFrom <= i <= idxTo
    bool reNum = false;           // the copies get a new main number ...
    bool add = false;             // ... the old one + addVal, else addVal itself
    int grpFrom = 0;
    int grpTo = 0;
    int idxFrom = 0;
    int idxTo = 0;
    int addVal = 0;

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
