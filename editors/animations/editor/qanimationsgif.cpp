// The animation editor's export of the current action as an animated GIF.

#include "core/base/helpers.h"
#include "core/base/qprompt.h"
#include "core/base/qtranslationunit.h"
#include "core/base/savefile.h"
#include "interface/qinterface.h"
#include "project/qproject.h"
#include "editors/animations/editor/animationgif.h"
#include "editors/animations/editor/qanimationseditor.h"
#include "media/animations/qanimations.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>

// Reads the "gif_path" entry that saveGIF stores after a file is chosen, so the two keys have to
// stay the same.
QString QAnimationsEditor::gifDir() const
{
    return QProject::startFolder(project.data(), "gif_path");
}

void QAnimationsEditor::saveGIF()
{
    forceStop();
    makeCurrent();
    QInterface* controller = QInterface::instance();
    QMainWindow* window = controller->mainWindow();
    const QString title = controller->texts()->text(UiText::AnimationSaveAsGif);
    // The tests run from left to right: the frame count is asked for only once there is a project
    // and a current action.
    if (!project || !hasCurrentAction() || animations->frameCount(currentAction()) == 0) {
        QPrompt::warning(window, title, tr("You can't save an empty animation as GIF."));
        return;
    }
    const QString file = getSaveFileName(window, title, gifDir(), QStringLiteral("Graphics Interchange Format (*.gif)"));
    if (file.isEmpty())
        return;
    project->setPath(QStringLiteral("gif_path"), QFileInfo(file).absolutePath());

    // Everything is laid out before the file is touched: a refused canvas writes nothing.
    QString problem;
    const std::unique_ptr<QGifWriter> gif = makeAnimationGif(project->sprites, *animations, currentAction(), &problem);
    // A null writer means the animation was refused, and problem then holds the reason to show.
    if (!gif) {
        QPrompt::warning(window, title, problem);
        return;
    }
    // The result of the lambda is the stream's status, so a write that fails partway reaches the
    // message below instead of passing as a saved file.
    const bool written = writeSaveFile(file, [&gif](QIODevice& device) {
        QDataStream stream(&device);
        // GIF stores its 16-bit values low byte first, while QDataStream starts out big-endian.
        stream.setByteOrder(QDataStream::LittleEndian);
        gif->write(stream);
        return stream.status() == QDataStream::Ok;
    });
    if (!written)
        QPrompt::critical(window, title, tr("Could not write %1").arg(QDir::toNativeSeparators(file)));
}
