// Small services of the controller: the project status label, the prompt for
// a character's missing palette, the boxes of a sprite archive that did not
// load or save, and the routing of clicked issue locations.

#include "core/base/qprompt.h"
#include "interface/qinterface.h"
#include "project/qproject.h"
#include "sprites/palettes/qrgbpal.h"

#include <QApplication>
#include <QMainWindow>
#include <QTimer>
#include <limits>

namespace {
// How often a notice held back by a modal window looks again.
const int NoticeRetryMsecs = 250;
}  // namespace

void QInterface::updateProjectStatus()
{
    if (!m_project)
        return;
    QString type;
    switch (quint32(m_project->type())) {
    case 1: type = tr("Character"); break;
    case 2: type = tr("Storyboard"); break;
    case 4: type = tr("Stage"); break;
    case 8: type = tr("Font"); break;
    default: break;
    }
    const quint32 version = m_project->version();
    const QString versionText =
        version == 0 ? QStringLiteral("Beta") : QStringLiteral("%1.%2").arg(version >> 24).arg((version >> 16) & 0xff);
    setStatusText(3, tr("Project: %1, Version: M.U.G.E.N. %2").arg(type, versionText));
}

void QInterface::spritesLoadRefused(const QString& why)
{
    QPrompt::critical(QApplication::activeWindow(), tr("Sprite loading error"), why);
}

void QInterface::spritesSaveRefused(const QString& why)
{
    QPrompt::critical(QApplication::activeWindow(), tr("Sprite saving error"), why);
}

void QInterface::charPalette(QRGBPal* palette)
{
    QPrompt::warning(m_window, tr("Palette warning!"),
                     tr("Parvane not found the character palette. To view all sprites properly you must select an "
                        "external palette file."),
                     QMessageBox::Ok, QMessageBox::Ok);
    const QString filter =
        texts()->text(UiText::AllSupported)
        + QStringLiteral(" (*.act *.pcx *.png *.bmp *.pal *.aco *.ase *.txt);;"
                         "Adobe Color Table (*.act);;Personal Computer eXchange (*.pcx);;Portable Network Graphic "
                         "(*.png);;Bitmap (*.bmp);;RIFF / Jasc Palette (*.pal);;Adobe Color Swatch (*.aco);;Adobe "
                         "Swatch Exchange (*.ase);;Corel Painter Swatches (*.txt)");
    // The folder of the project on screen, not of the one being read.
    const QString folder = m_project ? m_project->paths.value(QStringLiteral("proj_path")) : QString();
    const QString file = QPrompt::getOpenFileName(m_window, texts()->text(UiText::PalEditOpenPalette), folder, filter);
    // The archive being read asked; any archive reads a palette file the same way.
    QSprites* archive = qobject_cast<QSprites*>(sender());
    if (!archive && m_project)
        archive = &m_project->sprites;
    QString why;
    if (!file.isEmpty() && palette && archive && !archive->loadPalette(file, palette->bytes(), &why))
        QPrompt::warning(m_window, tr("Palette warning!"), tr("%1: the palette was not read: %2").arg(file, why));
}

void QInterface::addLocationHandler(QObject* owner, LocationHandler handler)
{
    m_locationHandlers.insert(owner, handler);
}

void QInterface::itemClicked(QString file, uint line)
{
    // An issue text naming line 0 arrives as one below it; it means line 0,
    // never the last line there is.
    if (line == std::numeric_limits<uint>::max())
        line = 0;
    for (auto it = m_locationHandlers.cbegin(); it != m_locationHandlers.cend(); ++it) {
        if (it.value() && it.value()(it.key(), file, line))
            return;
    }
}

void QInterface::scheduleMessageNotice()
{
    if (m_noticePending)
        return;
    m_noticePending = true;
    QTimer::singleShot(0, this, &QInterface::noticeMessages);
}

void QInterface::noticeMessages()
{
    m_noticePending = false;
    if (!m_project)
        return;
    // A list shown over a box that waits for an answer would hide the box.
    if (QApplication::activeModalWidget()) {
        m_noticePending = true;
        QTimer::singleShot(NoticeRetryMsecs, this, &QInterface::noticeMessages);
        return;
    }
    const MessageNews news = m_project->messages.takeNews();
    if (news.errors > 0) {
        if (auto* issues = qobject_cast<QWidget*>(m_issues)) {
            issues->show();
            issues->raise();
        }
    } else if (news.warnings == 1) {
        showStatusMessage(tr("1 warning: see View > Issues"));
    } else if (news.warnings > 1) {
        showStatusMessage(tr("%1 warnings: see View > Issues").arg(news.warnings));
    }
}
