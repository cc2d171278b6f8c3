/*
 * Shows the sprites of one group as thumbnails and turns them into animation frames or image
 * files. activate fills the group list and passes the remembered group on to grpChanged, which
 * stores the choice for the project and has the model rebuild its rows. The commands collect
 * sprite numbers from the selection or the whole grid and pair them with the stored group, so
 * record and grid have to agree. setProject has to come before activate, because the groups are
 * read from that project's sprites. New frames are added only while the animation editor shows the
 * same project.
 */
#include "editors/animations/thumbnails/qthumbnailseditor.h"

#include "core/base/helpers.h"
#include "core/base/qmugenmodel.h"
#include "core/base/qprogress.h"
#include "core/base/qprompt.h"
#include "core/base/qtranslationunit.h"
#include "interface/actions/qaction2.h"
#include "interface/actions/qactionmanager.h"
#include "interface/controls/qinterfacecontrolaction.h"
#include "interface/controls/qinterfacecontrolwidget.h"
#include "interface/editorcontext.h"
#include "interface/qinterface.h"
#include "project/qproject.h"
#include "editors/animations/dialogs/addanim.h"
#include "editors/animations/editor/qanimationseditor.h"
#include "editors/animations/thumbnails/qthumbmodel.h"
#include "media/animations/qanimations.h"
#include "sprites/qsprites.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QListView>
#include <QMainWindow>

namespace {
// Shortcuts act while the animation editor is current.
const int AnimationEditorScope[] = {2, -1};

struct Command
{
    const char* key;
    int textId;
    const char* slot;
    const char* enabler;
};

// The two add commands need a current animation to put frames into, so they follow addEnabled; the
// others need only a group list with entries and follow enabled.
const Command Commands[] = {
    {"thumb_add", 244, SLOT(add()), SIGNAL(addEnabled(bool))},
    {"thumb_add_all", 245, SLOT(addAll()), SIGNAL(addEnabled(bool))},
    {"thumb_new", 246, SLOT(newAnim()), SIGNAL(enabled(bool))},
    {"thumb_new_all", 247, SLOT(newAnimAll()), SIGNAL(enabled(bool))},
    {"thumb_save", 248, SLOT(save()), SIGNAL(enabled(bool))},
};

const QInterfaceControlWidgetBase::ListOptions ViewSettings{1, true, true};

// The animation editor is main editor 2.
const int AnimationEditorId = 2;

int thumbSize()
{
    return QMugenModel::setting("thumb_size").toInt();
}

void showAnimationEditor()
{
    QInterface* controller = QInterface::instance();
    if (controller->currentEditorId() != AnimationEditorId)
        controller->setCurrentEditor(AnimationEditorId);
}
}  // namespace

QThumbnailsEditor::QThumbnailsEditor()
{
    QInterface* controller = QInterface::instance();
    controller->addControl(QStringLiteral("thumb_grp_list"),
                           new QInterfaceControlWidget(QInterfaceControl::ComboBox, QInterfaceControlWidgetBase::NoText,
                                                       this, SLOT(grpChanged(int)), SIGNAL(setGroup(int)), nullptr));
    controller->addControl(QStringLiteral("thumb_view"),
                           new QInterfaceControlWidget(QInterfaceControl::ListView, QInterfaceControlWidgetBase::NoText,
                                                       nullptr, nullptr, nullptr, nullptr, &ViewSettings));
    QActionManager* actions = controller->actions();
    for (const Command& command : Commands) {
        QAction2* action = actions->createAction(AnimationEditorScope, QLatin1String(command.key), command.textId,
                                                 false, this, command.slot, command.enabler);
        controller->addControl(QLatin1String(command.key), new QInterfaceControlAction(action));
    }

    // The lookup comes after the addControl calls that register these names. A widget of another
    // type gives null, which is why m_view and m_groupList are tested before use.
    m_view = qobject_cast<QListView*>(controller->controlWidget(QStringLiteral("thumb_view"), 0));
    const int s = thumbSize();
    if (m_view)
        m_view->setIconSize(QSize(s, s));
    m_model = new QThumbModel(this);
    if (m_view)
        m_view->setModel(m_model);
    m_groupList = qobject_cast<QComboBox*>(controller->controlWidget(QStringLiteral("thumb_grp_list"), 0));
}

QThumbnailsEditor::~QThumbnailsEditor() = default;

// The pointer leads into m_data, so use it at once: adding or removing a record may make it
// invalid.
QThumbnailsData* QThumbnailsEditor::data()
{
    if (!m_animations)
        return nullptr;
    auto it = m_data.find(m_animations.data());
    return it == m_data.end() ? nullptr : &it.value();
}

int QThumbnailsEditor::group() const
{
    const auto it = m_animations ? m_data.constFind(m_animations.data()) : m_data.constEnd();
    return it == m_data.constEnd() ? -1 : it->group;
}

QAnimationsEditor* QThumbnailsEditor::animationEditor() const
{
    auto* editor = qobject_cast<QAnimationsEditor*>(QInterface::instance()->editor(AnimationEditorId));
    // Only while it shows the same project.
    return editor && m_animations && editor->animations == m_animations ? editor : nullptr;
}

void QThumbnailsEditor::setProject(QProject* project)
{
    m_project = project;
    m_animations = project ? &project->animations : nullptr;
    m_sprites = project ? &project->sprites : nullptr;
    if (const QAnimations* key = m_animations.data(); key && !m_data.contains(key)) {
        m_data.insert(key, QThumbnailsData());
        // The record goes with the animations object. Otherwise a later object at the same address
        // would be taken for the old one and inherit its group.
        connect(key, &QObject::destroyed, this, [this, key] { m_data.remove(key); });
    }
}

void QThumbnailsEditor::activate(bool on)
{
    QInterfaceExtraEditor::activate(on);
    if (on && m_groupList) {
        // Clearing and refilling the list can report index changes. Were grpChanged to act on
        // them, the momentarily empty list would read as group 0 and overwrite the remembered
        // group before it is looked up below.
        m_ready = false;
        m_groupList->clear();
        QStringList groups;
        for (int i = 0; m_sprites && i < m_sprites->count(); ++i) {
            const QString text = QString::number(m_sprites->info(uint(i)).group);
            if (!groups.contains(text))
                groups.append(text);
        }
        m_groupList->addItems(groups);
        QThumbnailsData* record = data();
        if (record && record->group < 0 && !groups.isEmpty())
            record->group = 0;
        // The list holds the groups in order of first appearance, so the index has to be looked
        // up: with groups 0, 9000 and 5, a remembered 9000 gives index 1. A group that no sprite
        // has gives -1.
        const int index = record ? int(groups.indexOf(QString::number(record->group))) : -1;
        emit setGroup(index);
        m_ready = true;
        // A change reported during the emit was ignored because m_ready was off, so this direct
        // call fills the grid, also when the index has stayed the same.
        grpChanged(index);
    }
    updateEnabled();
}

void QThumbnailsEditor::updateEnabled()
{
    const bool groups = m_groupList && m_groupList->count() > 0;
    emit enabled(groups);
    const QAnimationsEditor* editor = animationEditor();
    emit addEnabled(groups && editor && editor->hasCurrentAction());
}

// The parameter is a list index, not a group, so the group is read from the text of the current
// item.
void QThumbnailsEditor::grpChanged(int)
{
    if (!m_ready)
        return;
    updateEnabled();
    QThumbnailsData* record = data();
    if (!record)
        return;
    // No current item, or one that is no number, reads as group 0.
    record->group = m_groupList ? m_groupList->currentText().toInt() : 0;
    if (m_model)
        m_model->setGroup(m_sprites.data(), quint16(record->group), thumbSize());
}

// The numbers come in the order in which the selection model lists them, which Qt does not sort,
// so it can differ from the grid; allNumbers follows the rows.
QList<quint16> QThumbnailsEditor::selectedNumbers() const
{
    QList<quint16> numbers;
    if (!m_view || !m_view->selectionModel() || m_view->model() != m_model)
        return numbers;
    for (const QModelIndex& index : m_view->selectionModel()->selectedIndexes())
        numbers.append(m_model->number(index.row()));
    return numbers;
}

QList<quint16> QThumbnailsEditor::allNumbers() const
{
    QList<quint16> numbers;
    for (int row = 0; m_model && row < m_model->rowCount(); ++row)
        numbers.append(m_model->number(row));
    return numbers;
}

void QThumbnailsEditor::add()
{
    addFrames(selectedNumbers());
}

void QThumbnailsEditor::addAll()
{
    addFrames(allNumbers());
}

void QThumbnailsEditor::newAnim()
{
    newAnimation(selectedNumbers());
}

void QThumbnailsEditor::newAnimAll()
{
    newAnimation(allNumbers());
}

void QThumbnailsEditor::addFrames(const QList<quint16>& numbers)
{
    QAnimationsEditor* editor = animationEditor();
    // Without a current animation there is nothing to add to.
    if (!editor || !editor->hasCurrentAction())
        return;
    showAnimationEditor();
    const int action = editor->currentAction();
    const int count = m_animations->frameCount(action);
    // New frames go right behind the current one: with index 2 of 5 frames current, three sprites
    // land at 3, 4 and 5 and the selection ends on 5. A current frame of -1 gives 0, the start.
    int p = qBound(0, editor->currentFrame() + 1, count);
    const qint16 shownGroup = qint16(group());
    for (const quint16 number : numbers) {
        m_animations->insertFrame(action, p);
        // The new frame is read back and then changed, so fields not set here keep what
        // insertFrame gave them.
        AnimFrameData frame = m_animations->frame(action, p);
        frame.group = shownGroup;
        frame.number = qint16(number);
        frame.time = 10;
        m_animations->setFrame(action, p, frame);
        ++p;
    }
    editor->setSelection(action, p - 1);
    QInterface::instance()->setCurrentEditor(AnimationEditorId);
}

void QThumbnailsEditor::newAnimation(const QList<quint16>& numbers)
{
    if (!m_animations)
        return;
    // The editor is brought up before the dialog, so it stays in front even if the dialog is
    // cancelled; no animation has been changed by then.
    showAnimationEditor();
    QAnimationsEditor* editor = animationEditor();
    if (!editor)
        return;
    AddAnim dialog(editorcontext::mainWindow());
    if (QPrompt::exec(&dialog) != QDialog::Accepted)
        return;
    const AddAnimValues values = dialog.values();
    const int count = m_animations->count();
    const int p = qBound(0, editor->currentAction() + 1, count);
    m_animations->insertAction(p);
    AnimActionInfo info = m_animations->actionInfo(p);
    info.name = values.name;
    info.number = values.number;
    m_animations->setActionName(p, info);
    // The frame the new action starts with is dropped, so that the loop below leaves just one
    // frame per sprite number.
    m_animations->removeFrame(p, 0);
    const qint16 shownGroup = qint16(group());
    for (const quint16 number : numbers) {
        m_animations->appendFrame(p);
        const int last = m_animations->frameCount(p) - 1;
        AnimFrameData frame = m_animations->frame(p, last);
        frame.group = shownGroup;
        frame.number = qint16(number);
        frame.time = values.time;
        m_animations->setFrame(p, last, frame);
    }
    editor->setSelection(p, 0);
    QInterface::instance()->setCurrentEditor(AnimationEditorId);
}

void QThumbnailsEditor::save()
{
    const QList<quint16> numbers = selectedNumbers();
    if (numbers.isEmpty() || !m_project || !m_sprites)
        return;
    QInterface* controller = QInterface::instance();
    QMainWindow* window = controller->mainWindow();
    const QString title = controller->texts()->text(UiText::SpriteSaveImage);
    const QString chosen =
        getSaveFileName(window, title, m_project->paths.value(QStringLiteral("spr_path")),
                        QStringLiteral("Portable Network Graphic (*.png);;Personal Computer eXchange (*.pcx);;"
                                       "Bitmap (*.bmp)"));
    if (chosen.isEmpty())
        return;
    const QFileInfo picked(chosen);
    const QString folder = picked.absolutePath();
    // Stored before the question about existing files, so the folder is remembered even if the
    // user answers no there.
    m_project->setPath(QStringLiteral("spr_path"), folder);

    // The sprite of each thumbnail and its file; a sprite gone since the grid was built is left out.
    const quint16 shownGroup = quint16(group());
    QList<QPair<uint, QString>> files;
    QStringList existing;
    for (const quint16 number : numbers) {
        const int i = m_sprites->find(0, shownGroup, number);
        if (i < 0)
            continue;
        // The picked name is the base for one file per sprite: hero.png with group 9000 and number
        // 1 becomes hero_9000-1.png.
        const QString name = QStringLiteral("%1/%2_%3-%4.%5")
                                 .arg(folder, picked.completeBaseName())
                                 .arg(shownGroup)
                                 .arg(number)
                                 .arg(picked.suffix());
        files.append({uint(i), name});
        if (QFileInfo::exists(name))
            existing << QDir::toNativeSeparators(name);
    }
    // The file dialog saw just the picked name, not the derived ones, so clashes are asked about
    // here, once for all files and before the first is written. No is the default.
    if (!existing.isEmpty()
        && QPrompt::question(window, title,
                             tr("These files exist already:\n%1\nDo you want to replace them?")
                                 .arg(existing.join(QLatin1Char('\n'))),
                             QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               != QMessageBox::Yes)
        return;

    QStringList unwritten;
    {
        // The inner block destroys the progress display before a failure message can open.
        QProgress progress(window, tr("Saving images..."), controller->taskbar());
        progress.setRange(0, int(numbers.size()));
        progress.setValue(0);
        int written = 0;
        for (const auto& [sprite, name] : std::as_const(files)) {
            if (!m_sprites->saveImage(sprite, name, -1))
                unwritten << QDir::toNativeSeparators(name);
            // A false result ends the saving; files written so far stay, and those not reached are
            // not listed as failures.
            if (!progress.setValue(++written))
                break;
        }
    }
    if (!unwritten.isEmpty())
        QPrompt::critical(window, title, tr("Could not write %1").arg(unwritten.join(QLatin1Char('\n'))));
}
