// Animations copied from another open project: the chosen range of action
// numbers, optionally only some frame positions of each, appended to this
// project's animations and renumbered as asked.

#include "core/base/qprompt.h"
#include "core/base/qtranslationunit.h"
#include "interface/qinterface.h"
#include "project/qproject.h"
#include "editors/animations/editor/qanimationseditor.h"
#include "editors/sprites/workspace/qcanvaseditor.h"
#include "editors/sprites/dialogs/archive/tabimport.h"
#include "media/animations/qanimations.h"

#include <QMainWindow>

namespace {
// Action numbers are not 16-bit: a sum past 65535 stays as it is.
int renumbered(const TabImportOptions& options, int number)
{
    if (!options.reNum)
        return number;
    return options.add ? number + options.addVal : options.addVal;
}

// Appends a copy of the source animation with the frames the options take;
// true when a collision box was copied.
bool appendCopy(QAnimations& to, QAnimations& from, int i, const TabImportOptions& options)
{
    const AnimActionInfo info = from.actionInfo(i);
    to.appendAction();
    const int dest = to.count() - 1;
    to.setActionName(dest, AnimActionInfo{info.name, renumbered(options, info.number)});
    bool boxes = false;
    int taken = 0;
    for (int k = 0; k < from.frameCount(i); ++k) {
        if (options.onlyIdx && (k < options.idxFrom || k > options.idxTo))
            continue;
        // The first frame taken goes into the new animation's own default frame.
        if (taken > 0)
            to.appendFrame(dest);
        to.setFrame(dest, taken, from.frame(i, k));
        for (int kind = 0; kind < 4; ++kind) {
            const QList<QRect>* source = from.clsnList(i, k, kind);
            QList<QRect>* target = to.clsnList(dest, taken, kind);
            if (source && target && !source->isEmpty()) {
                *target += *source;
                boxes = true;
            }
        }
        ++taken;
    }
    return boxes;
}
}  // namespace

void QAnimationsEditor::projImport()
{
    forceStop();
    if (!QCanvasEditor::anotherProjectOpen())
        return;
    QInterface* controller = QInterface::instance();
    QWidget* window = controller->mainWindow();
    if (!animations)
        return;
    makeCurrent();
    TabImport dialog(window, project, tr("Animation"));
    if (QPrompt::exec(&dialog) != QDialog::Accepted)
        return;
    const TabImportOptions options = dialog.options();
    if (!options.project || options.project == project)
        return;
    QAnimations& source = options.project->animations;

    const int start = animations->count();
    bool boxes = false;
    for (int i = 0; i < source.count(); ++i) {
        const int number = source.actionInfo(i).number;
        if (options.byGroup && (number < options.grpFrom || number > options.grpTo))
            continue;
        boxes = appendCopy(*animations, source, i, options) || boxes;
    }
    // The boxes went into the lists in place.
    boxesEdited(boxes);

    const QString title = controller->texts()->text(UiText::AnimationImportFromAnotherProject);
    const int imported = animations->count() - start;
    if (imported == 0) {
        QPrompt::information(window, title, tr("No animation imported!"), QMessageBox::Ok);
        return;
    }
    updateSelRange();
    definePos(start);
    QPrompt::information(window, title, tr("%n animation(s) were imported!", nullptr, imported), QMessageBox::Ok);
}
