#pragma once
// What both "import from another project" dialogs choose: the source
// project, the groups and numbers to take and how the copies are renumbered.

#include <QObject>
#include <utility>

class QProject;

struct ImportRange
{
    QProject* project = nullptr; // the source; never the current project
    bool byGroup = false;        // only groups grpFrom <= g <= grpTo
    bool onlyIdx = false;        // only numbers idxFrom <= n <= idxTo
    bool reNum = false;          // the copies get a new group ...
    bool add = false;            // ... the source group + addVal, else addVal itself
    int grpFrom = 0;
    int grpTo = 0;
    int idxFrom = 0;
    int idxTo = 0;
    int addVal = 0;
};

// Reads the range from a form with the shared field names (projList, grp,
// onlyIdx, reNum, add, grpFrom, grpTo, idxFrom, idxTo, addVal); a range typed
// backwards is taken in order.
template <class Form>
void readImportRange(const Form& ui, ImportRange& range)
{
    range.project = qobject_cast<QProject*>(ui.projList->currentData().template value<QObject*>());
    range.byGroup = ui.grp->isChecked();
    range.onlyIdx = ui.onlyIdx->isChecked();
    range.reNum = ui.reNum->isChecked();
    range.add = ui.add->isChecked();
    range.grpFrom = ui.grpFrom->value();
    range.grpTo = ui.grpTo->value();
    if (range.grpTo < range.grpFrom)
        std::swap(range.grpFrom, range.grpTo);
    range.idxFrom = ui.idxFrom->value();
    range.idxTo = ui.idxTo->value();
    if (range.idxTo < range.idxFrom)
        std::swap(range.idxFrom, range.idxTo);
    range.addVal = ui.addVal->value();
}
