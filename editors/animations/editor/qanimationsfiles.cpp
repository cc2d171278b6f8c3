// The animation editor's AIR file on its own: new animations, opening an
// AIR file in place of the project's animations, saving them where they
// were read from or under a new name, and the question before unsaved
// animations are dropped.

#include "core/base/helpers.h"
#include "core/base/qmugenmodel.h"
#include "core/base/qprompt.h"
#include "core/base/qtranslationunit.h"
#include "interface/editorcontext.h"
#include "interface/qinterface.h"
#include "project/qproject.h"
#include "editors/animations/editor/qanimationseditor.h"
#include "media/animations/qanimations.h"
#include "media/render/qsprrender.h"
#include "texteditor/document/textencoding.h"

#include <QFileInfo>
#include <QMainWindow>
#include <QTextCodec>

namespace {
const char* const AnimationsFilter = "Animations (*.air)";

using editorcontext::mainWindow;
using editorcontext::text;

QString startFolder(const QProject* project)
{
    return project ? project->paths.value(QStringLiteral("proj_path")) : QString();
}

// True when the stored encoding can write every animation's name (the
// only free text of an AIR file the writer puts out).
bool encodingHoldsNames(const QAnimations& animations)
{
    QTextCodec* codec = QTextCodec::codecForName(animations.codecName);
    if (!codec || TextEncoding::isUnicode(codec))
        return true;
    for (int i = 0; i < animations.count(); ++i) {
        bool lossless = true;
        TextEncoding::encode(codec, animations.actionInfo(i).name, false, &lossless);
        if (!lossless)
            return false;
    }
    return true;
}
}  // namespace

bool QAnimationsEditor::confirmDiscard(QProject* target)
{
    if (!target || !target->animations.modified)
        return true;
    return askDiscard(target, tr("Do you really want to discard the changes made in the animations?"));
}

void QAnimationsEditor::clear()
{
    if (!animations || !confirmDiscard(project))
        return;
    makeCurrent();
    forceStop();
    if (QSprRender* view = renderer())
        view->clear();
    animations->clear();
    updateSelRange();
}

void QAnimationsEditor::open()
{
    if (!animations || !confirmDiscard(project))
        return;
    const QString file =
        QPrompt::getOpenFileName(mainWindow(), text(UiText::AnimationOpen),
                                 startFolder(project), QLatin1String(AnimationsFilter));
    if (file.isEmpty())
        return;
    if (refuseBinaryText(file, text(UiText::AnimationOpen), FileKind::Animations))
        return;
    makeCurrent();
    forceStop();
    // A file that does not read leaves the animations and the selection as they were.
    if (!animations->load(file, QMugenModel::setting("default_codepage").toInt(), false)) {
        QPrompt::warning(mainWindow(), text(UiText::AnimationOpen), tr("The file '%1' could not be read.").arg(file),
                         QMessageBox::Ok, QMessageBox::Ok);
        return;
    }
    updateSelRange();
    definePos(0);
}

void QAnimationsEditor::save()
{
    if (!animations)
        return;
    const QString path = animations->path;
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        saveAs();
        return;
    }
    if (readyToSave() && QInterface::instance()->mayWriteOver(project, QProjectFile::Animations, 0))
        writeTo(path, false);
}

void QAnimationsEditor::saveAs()
{
    if (!animations || !readyToSave())
        return;
    const QString file =
        getSaveFileName(mainWindow(), text(UiText::AnimationSave),
                        startFolder(project), QLatin1String(AnimationsFilter));
    if (file.isEmpty())
        return;
    // The beta engine reads no UTF-8.
    const bool utf8 = project && project->version() != 0 && QInterface::instance()->askSaveUtf8();
    const QString previousFile = animations->path;
    writeTo(file, utf8);
    if (project)
        project->partRenamed(QProjectFile::Animations, 0, previousFile);
}

bool QAnimationsEditor::readyToSave()
{
    // An empty list is refused with its warning.
    if (!QInterface::instance()->canSave(project, QProjectFile::Animations, 0))
        return false;
    makeCurrent();
    forceStop();
    return true;
}

void QAnimationsEditor::writeTo(const QString& file, bool utf8)
{
    // Names the stored encoding would garble are written as UTF-8, or not at all.
    if (!utf8 && project && project->version() != 0 && !encodingHoldsNames(*animations)) {
        if (QPrompt::question(mainWindow(), text(UiText::AnimationSave),
                              tr("The encoding %1 cannot hold every character of '%2'. Do you want to save the "
                                 "file as UTF-8?")
                                  .arg(QString::fromLatin1(animations->codecName), file),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
            != QMessageBox::Yes)
            return;
        utf8 = true;
    }
    // A failed write keeps the path and the modified flag.
    if (!animations->save(file, utf8, false))
        QPrompt::warning(mainWindow(), text(UiText::AnimationSave),
                         tr("The file '%1' could not be written; the changes are kept in the editor.").arg(file),
                         QMessageBox::Ok, QMessageBox::Ok);
    QInterface::instance()->updateEditorName();
    selPosChanged(currentAction());
}
