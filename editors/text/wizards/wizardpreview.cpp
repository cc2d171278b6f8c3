/*
 * Holds what wizard dialogs with a sprite preview share. createWizardPreview makes the widget the
 * renderer draws in and applies the user's background and crosshair settings; wizardResolution and
 * fitWizard turn a choice into a dialog size. characterScale and localSpace read the project for
 * the layer scaling. No state is kept here, so project values are read afresh on each call.
 */
#include "editors/text/wizards/wizardpreview.h"

#include "core/base/qmugenmodel.h"
#include "project/qproject.h"
#include "media/render/qsproffrender.h"
#include "media/render/renderhost.h"
#include "syntax/colorsets/qcolorsetmanager.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>

QWidget* createWizardPreview(QSprOffRender* renderer, QWidget* parent)
{
    const bool useOpenGL = QMugenModel::setting("use_opengl").toBool() && openGLHostable();
    QWidget* host = createRenderHost(renderer, useOpenGL, parent);
    host->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    renderer->setBackground(QColorsetManager::itemColor("back_start"), QColorsetManager::itemColor("back_end"),
                            quint8(QMugenModel::setting("background_type").toInt()),
                            QMugenModel::setting("background_file").toString());
    renderer->loadCrosshairs(quint8(QMugenModel::setting("crosshair_type").toInt()),
                             QMugenModel::setting("crosshair_animation").toString(),
                             QMugenModel::setting("crosshair_extra").toString());
    return host;
}

QSize wizardResolution(int index)
{
    static const QSize sizes[6] = {{320, 240}, {640, 480}, {800, 600}, {1024, 768}, {1280, 720}, {1920, 1080}};
    // An index outside the table, such as the -1 of a box without a selection, gives 320 by 240.
    return index >= 0 && index < 6 ? sizes[index] : sizes[0];
}

QPointF characterScale(QProject* project)
{
    QPointF scale(1.0, 1.0);
    if (!project)
        return scale;
    for (int i = 0; i < project->statesCount(); ++i) {
        QSyntaxTextEditor* states = project->states(i);
        if (!states || !states->processor)
            continue;
        // Later documents override earlier ones, each axis by itself, so the two scales can come
        // from different documents. An axis found nowhere stays 1.0.
        const QString x = states->findValue(QStringLiteral("size"), QStringLiteral("xscale"));
        if (!x.isEmpty())
            scale.setX(double(x.toFloat()));
        const QString y = states->findValue(QStringLiteral("size"), QStringLiteral("yscale"));
        if (!y.isEmpty())
            scale.setY(double(y.toFloat()));
    }
    return scale;
}

QSize localSpace(QProject* project)
{
    const QPoint local = project ? project->localCoord() : QPoint();
    // A null project arrives here as 0, 0 and takes the default too; a pair with just one zero is
    // passed on as it is.
    if (local.x() == 0 && local.y() == 0)
        return QSize(320, 240);
    return QSize(local.x(), local.y());
}

void fitWizard(QDialog* dialog, int width, int height)
{
    QScreen* screen = dialog->screen() ? dialog->screen() : QGuiApplication::primaryScreen();
    // With no screen the assumed desktop cancels the margins below, so the requested size stands.
    // On a 1920 by 1080 desktop a request of 1920 by 1180 becomes 1870 by 930.
    const QSize desktop = screen ? screen->virtualSize() : QSize(width + 50, height + 150);
    dialog->resize(qMin(width, desktop.width() - 50), qMin(height, desktop.height() - 150));
}
