/*
 * Builds the sprite editor's menu and panel from two tables and ties the editor to whichever
 * project is current. setProject() binds a project's archive and gives it a record of its onion
 * skin, which has to exist before activate() shows it. activate() links the archive, the organizer
 * and the shared renderer to this editor and pushes the stored state to the controls, and
 * deactivate() takes those links off again. Values go to the panel by signals and come back
 * through slots, so m_react is lowered while the code itself sets the controls.
 */
#include "editors/sprites/editor/qspriteseditor.h"

#include "core/base/helpers.h"
#include "core/base/qmugenmodel.h"
#include "core/base/qprompt.h"
#include "core/base/qtranslationunit.h"
#include "interface/actions/qaction2.h"
#include "interface/bases/qinterfaceextraeditor.h"
#include "interface/controls/qinterfacecontrolwidget.h"
#include "interface/controls/qmenucommand.h"
#include "interface/controls/qpanelentry.h"
#include "interface/qinterface.h"
#include "project/qproject.h"
#include "editors/sprites/workspace/qanimspriteworkspace.h"
#include "editors/sprites/imagewindow/imgedit.h"
#include "media/render/qsprrender.h"
#include "sprites/qsprites.h"

#include <QAbstractButton>
#include <QMainWindow>

namespace {
const int EditorScope[] = {1, -1};

// The slots are given as text and matched to the editor's slots at run time, so renaming a slot
// without changing its row still compiles but leaves the command dead. The names in the first
// column serve as keys too: the constructor looks up spr_frame_spr by its name.
const QMenuCommand MenuCommands[] = {
    {"spr_new", 70, false, SLOT(clear()), false, false},
    {"spr_open", 71, false, SLOT(open()), false, false},
    {"spr_save", 72, false, SLOT(save()), false, false},
    {"spr_saveas", 73, false, SLOT(saveAs()), false, true},
    {"spr_add", 74, false, SLOT(add()), false, false},
    {"spr_delete", 75, false, SLOT(del()), true, false},
    {"spr_openimg", 76, false, SLOT(openImg()), true, false},
    {"spr_saveimg", 77, false, SLOT(saveImg()), true, false},
    {"spr_saveimg_aligned", 78, false, SLOT(saveImgAlign()), true, false},
    {"spr_crop", 79, false, SLOT(crop()), true, false},
    {"spr_cropall", 80, false, SLOT(cropAll()), true, false},
    {"spr_duplicate", 81, false, SLOT(duplicate()), true, false},
    {"spr_delete_grp", 82, false, SLOT(delGroup()), true, false},
    {"spr_rename_grp", 83, false, SLOT(renameGroup()), true, false},
    {"spr_align", 84, false, SLOT(alignTools()), true, false},
    {"spr_edit_img", 85, false, SLOT(imgEditor()), false, false},
    {"spr_split_channels", 86, false, SLOT(splitRGB()), true, true},
    {"spr_export", 87, false, SLOT(fileExport()), true, false},
    {"spr_import", 88, false, SLOT(fileImport()), false, false},
    {"spr_import_proj", 89, false, SLOT(projImport()), false, true},
    {"spr_frame_spr", 90, true, SLOT(frameSpr(bool)), false, false},
};

using Range = QInterfaceControlWidgetBase::IntRange;
// Typed whole: a pair another sprite holds is asked about once, not per digit.
const Range PairRange{0, 65535, true};
// An axis is a signed 16-bit value, so it may lie outside the image to the left or above, while
// groups and numbers above are unsigned 16-bit values.
const Range AxisRange{-32768, 32767};
const int NoText = QInterfaceControlWidgetBase::NoText;

// A row with both a slot and a signal works in two directions: the slot receives what the user
// enters and the signal shows a value from the editor. Emitting the signal can therefore come back
// through the slot, which is why code that fills the panel lowers m_react first. The ranges are
// passed by address and must live as long as the table.
const QPanelEntry PanelEntries[] = {
    {"spr_sel", QInterfaceControl::ScrollBar, NoText, SLOT(selPosChanged(int)), SIGNAL(setSelPos(int)), false, nullptr},
    {"spr_sel_lb", QInterfaceControl::Label, NoText, nullptr, SIGNAL(setPosText(QString)), false, nullptr},
    {"spr_grp_lb", QInterfaceControl::Label, 91, nullptr, nullptr, false, nullptr},
    {"spr_grp", QInterfaceControl::SpinBox, NoText, SLOT(grpChanged(int)), SIGNAL(setGroup(int)), true, &PairRange},
    {"spr_num_lb", QInterfaceControl::Label, 92, nullptr, nullptr, false, nullptr},
    {"spr_num", QInterfaceControl::SpinBox, NoText, SLOT(numChanged(int)), SIGNAL(setNumber(int)), true, &PairRange},
    {"spr_xaxis_lb", QInterfaceControl::Label, 93, nullptr, nullptr, false, nullptr},
    {"spr_xaxis", QInterfaceControl::SpinBox, NoText, SLOT(xChanged(int)), SIGNAL(setX(int)), true, &AxisRange},
    {"spr_yaxis_lb", QInterfaceControl::Label, 94, nullptr, nullptr, false, nullptr},
    {"spr_yaxis", QInterfaceControl::SpinBox, NoText, SLOT(yChanged(int)), SIGNAL(setY(int)), true, &AxisRange},
    {"spr_prev_grp", 0, 95, SLOT(prevGrp()), nullptr, true, nullptr},
    {"spr_next_grp", 0, 96, SLOT(nextGrp()), nullptr, true, nullptr},
    {"spr_pos_left", 0, 97, SLOT(axisLeft()), nullptr, true, nullptr},
    {"spr_pos_up", 0, 98, SLOT(axisUp()), nullptr, true, nullptr},
    {"spr_pos_right", 0, 99, SLOT(axisRight()), nullptr, true, nullptr},
    {"spr_pos_down", 0, 100, SLOT(axisDown()), nullptr, true, nullptr},
    {"spr_dec_load", QInterfaceControl::CheckBox, 101, SLOT(decLoadChanged(bool)), SIGNAL(setDecLoad(bool)), true, nullptr},
    {"spr_trans_color", QInterfaceControl::CheckBox, 102, SLOT(transChanged(bool)), SIGNAL(setTrans(bool)), false, nullptr, 2},
    {"spr_switch_pal", QInterfaceControl::CheckBox, 103, SLOT(switchPalChanged(bool)), SIGNAL(setSwitchPal(bool)), false, nullptr},
    {"spr_link_lb", QInterfaceControl::Label, NoText, nullptr, SIGNAL(setLinkText(QString)), false, nullptr},
    {"spr_info_lb", QInterfaceControl::Label, NoText, nullptr, SIGNAL(setInfoText(QString)), false, nullptr},
    {"spr_onion_skin", QInterfaceControl::CheckBox, 104, SLOT(onionSkinChanged(bool)), SIGNAL(setOnionSkin(bool)), true, nullptr, 2},
    {"spr_onion_sel", QInterfaceControl::ScrollBar, NoText, SLOT(onionSelPosChanged(int)), SIGNAL(setOnionSelPos(int)), false, nullptr, 2},
    {"spr_onion_lb", QInterfaceControl::Label, NoText, nullptr, SIGNAL(setOnionText(QString)), false, nullptr, 2},
    {"spr_align_topleft", 0, 105, SLOT(alignTopLeft()), nullptr, false, nullptr},
    {"spr_align_topright", 0, 106, SLOT(alignTopRight()), nullptr, false, nullptr},
    {"spr_align_bottomleft", 0, 107, SLOT(alignBotLeft()), nullptr, false, nullptr},
    {"spr_align_bottomright", 0, 108, SLOT(alignBotRight()), nullptr, false, nullptr},
    {"spr_align_topcenter", 0, 109, SLOT(alignTopCenter()), nullptr, false, nullptr},
    {"spr_align_bottomcenter", 0, 110, SLOT(alignBotCenter()), nullptr, false, nullptr},
    {"spr_align_centercenter", 0, 111, SLOT(alignCenterCenter()), nullptr, false, nullptr},
    {"spr_align_centerleft", 0, 112, SLOT(alignCenterLeft()), nullptr, false, nullptr},
    {"spr_align_centerright", 0, 113, SLOT(alignCenterRight()), nullptr, false, nullptr},
};

}  // namespace

QSpritesEditor::QSpritesEditor()
    : QCanvasEditor(UiText::SpritesMenu,
                    QT_TR_NOOP("Do you really want to discard the changes made in the sprites and/or palettes?"))
{
    QInterface* controller = QInterface::instance();
    // The commands are added before the lookup by name below, which would otherwise find no
    // action. The same holds for the panel entries and the controlWidget() lookups further down.
    addMenuCommands(m_menu, MenuCommands, EditorScope, this);
    m_frameSprite = controller->actions()->find(QStringLiteral("spr_frame_spr"));
    registerPanelEntries(PanelEntries, EditorScope, this, false);

    // The main window is the image editor's parent for placement and
    // modality only: this editor deletes it.
    m_imageEditor = new ImgEdit(controller->mainWindow());
    // A picture finished in the image editor comes back through this link and is put into the
    // archive by setSprite().
    connect(m_imageEditor.data(), &ImgEdit::setSprite, this, &QSpritesEditor::setSprite);

    // A true value runs the change slots: the transparency reaches the
    // renderer now, the palette switch waits for an archive.
    if (QWidget* trans = controller->controlWidget(QStringLiteral("spr_trans_color"), 0))
        static_cast<QAbstractButton*>(trans)->setChecked(QMugenModel::setting("show_trans_color").toBool());
    // The cast relies on the panel table making this entry a check box. A missing widget is
    // skipped, so the editor also starts without that control.
    if (QWidget* switchPal = controller->controlWidget(QStringLiteral("spr_switch_pal"), 0))
        static_cast<QAbstractButton*>(switchPal)->setChecked(QMugenModel::setting("switch_to_imgpal").toBool());
}

QSpritesEditor::~QSpritesEditor()
{
    // The pointer is a QPointer, so if the main window has already destroyed its child this
    // deletes null, which does nothing.
    delete m_imageEditor.data();
    // Saves the state that registered() restores on the next start.
    if (m_frameSprite)
        QMugenModel::setSetting("switch_frame_spr", m_frameSprite->isChecked());
}

// Finds the record of the bound archive. The result points into m_data and must not be kept past
// the archive's destruction, which removes the record.
QSpritesEditorData* QSpritesEditor::data()
{
    if (!m_sprites)
        return nullptr;
    auto it = m_data.find(m_sprites.data());
    return it == m_data.end() ? nullptr : &it.value();
}

const QSpritesEditorData* QSpritesEditor::editorData() const
{
    // Shares the lookup with data(); the caller still gets a pointer to const, so the record can
    // be changed only from inside the editor.
    return const_cast<QSpritesEditor*>(this)->data();
}

bool QSpritesEditor::isModifiedIn(const QProject* project) const
{
    // Asks the project it is given, not the bound one, so the answer does not depend on which
    // archive is shown. A null project counts as unmodified.
    return project && project->sprites.isModified();
}

bool QSpritesEditor::hasCurrentSprite() const
{
    // The unsigned comparison also covers the empty archive: index 0 is not below count 0, so the
    // result is false.
    return m_sprites && m_sprites->index() < uint(m_sprites->count());
}

void QSpritesEditor::registered()
{
    // The check mark is being restored and not clicked, so slots that test m_react must not act on
    // it.
    m_react = false;
    if (m_frameSprite)
        m_frameSprite->setChecked(QMugenModel::setting("switch_frame_spr").toBool());
    m_react = true;
}

// The project must not be null. Switching back to a known archive finds its record as it was left,
// because a record is inserted just on the first binding.
void QSpritesEditor::setProject(QProject* project)
{
    m_project = project;
    m_sprites = &project->sprites;
    const QSprites* key = m_sprites.data();
    if (!m_data.contains(key)) {
        m_data.insert(key, QSpritesEditorData());
        // The raw key is captured because m_sprites may by then be cleared or bound to another
        // archive. Removing the record also keeps a later archive at the same address from
        // inheriting an old onion skin. The link is made once per archive, together with its
        // record.
        connect(m_sprites.data(), &QObject::destroyed, this, [this, key] { m_data.remove(key); });
    }
}

// Has two ways through: with false it just refreshes the onion controls, with true it takes over
// the renderer and shows the whole archive. The parameter hides QObject::connect inside this
// method, so links are made with the helper functions here.
void QSpritesEditor::activate(bool connect)
{
    QInterfaceEditor::activate(connect);
    // Sent before the check for an archive, so that with none bound the controls are switched off.
    emit enabled(hasCurrentSprite());
    // The archive's version shows at once; the position and guides come with
    // the next mouse move.
    if (connect && m_sprites)
        QInterface::instance()->setStatusText(2, QAnimSpriteWorkspace::versionText(m_sprites->version()));
    if (!m_sprites)
        return;
    const int count = m_sprites->count();
    if (!connect) {
        // The onion controls are also on the animations page: they show this
        // archive's onion skin even while this editor is not current.
        const QSpritesEditorData* record = data();
        // The values below come from the record, so the slots must not take them for the user's
        // input. The range is updated before the position, which a scroll bar would otherwise
        // clamp to its old range.
        m_react = false;
        updateOnionRange();
        if (record) {
            emit setOnionSkin(record->onionSkin);
            emit setOnionSelPos(record->onionSprite);
            showOnionText(record->onionSprite);
        }
        m_react = true;
        return;
    }

    QInterface* controller = QInterface::instance();
    QSprRender* view = renderer();
    // The links made from here on are undone in deactivate() with the same signal and slot texts.
    // A link added here needs its counterpart there, or it goes on firing while another editor is
    // current.
    reconnectUnique(m_sprites, SIGNAL(changed()), controller, SLOT(updateEditorName()));
    QObject* organizer = controller->extraEditor(SideEditor::Organizer);
    linkIfOffered(organizer, SIGNAL(changed(bool)), this, SLOT(orgChanged(bool)), true);
    linkIfOffered(organizer, SIGNAL(object(bool)), this, SLOT(orgObject(bool)), true);
    reconnectUnique(m_sprites, SIGNAL(orderMustBeChanged(QList<uint>)), this, SLOT(orderMustBeChanged(QList<uint>)));
    if (view) {
        reconnectUnique(view, SIGNAL(axisChanged(QRenderMode,QPoint)), this, SLOT(axisChanged(QRenderMode,QPoint)));
        reconnectUnique(view, SIGNAL(cursorChanged(QPoint)), this, SLOT(cursorChanged(QPoint)));
    }

    controller->setCurrentExtraEditor(QMugenModel::setting("show_organizer").toBool() ? 0 : 1);

    // With the frame command checked, the sprite named by the renderer's frame data becomes
    // current. This has to come before the index is sent to the panel below. If the archive holds
    // no such pair, find() gives a negative result and the index stays.
    if (view && m_frameSprite && m_frameSprite->isChecked()) {
        const int found = m_sprites->find(0, quint16(view->frameData.group), quint16(view->frameData.number));
        if (found >= 0)
            m_sprites->setIndex(uint(found));
    }

    if (view) {
        view->setReadOnly(false);
        // The renderer is held while its mode, sprite and onion skin change, and released at the
        // end, so it does not draw a mix of old and new state.
        view->setSuspended(true);
        view->setMode(SpriteView);
    }

    // Not null here: the archive was checked above, and setProject() inserts a record for an
    // archive when it binds it.
    QSpritesEditorData* record = data();
    m_react = false;
    updateSelRange();
    emit setSelPos(int(m_sprites->index()));
    emit setOnionSkin(record->onionSkin);
    emit setOnionSelPos(record->onionSprite);
    emit setSwitchPal(QMugenModel::setting("switch_to_imgpal").toBool());
    emit setTrans(QMugenModel::setting("show_trans_color").toBool());
    m_react = true;

    // The emits above were made with m_react down and so only set the controls. This call and the
    // onion call below do the actual work of showing the sprites.
    selPosChanged(int(m_sprites->index()));
    // The renderer is shared with the other canvas editors: it takes this archive's onion state back.
    passOnion(record->onionSkin);
    onionSelPosChanged(record->onionSprite);

    if (view) {
        // With no sprites there is no description to show, so the renderer's current index is set
        // back to 0 before it is released.
        if (count == 0)
            view->setCurrent(0);
        view->setSuspended(false);
        view->update();
    }
}

void QSpritesEditor::deactivate()
{
    QInterfaceEditor::deactivate();
    QInterface* controller = QInterface::instance();
    // The archive may already be destroyed when a project closes; the QPointer is then null and Qt
    // has dropped its links itself.
    if (m_sprites) {
        disconnect(m_sprites, SIGNAL(changed()), controller, SLOT(updateEditorName()));
        disconnect(m_sprites, SIGNAL(orderMustBeChanged(QList<uint>)), this, SLOT(orderMustBeChanged(QList<uint>)));
    }
    QObject* organizer = controller->extraEditor(SideEditor::Organizer);
    linkIfOffered(organizer, SIGNAL(changed(bool)), this, SLOT(orgChanged(bool)), false);
    linkIfOffered(organizer, SIGNAL(object(bool)), this, SLOT(orgObject(bool)), false);
    if (QSprRender* view = renderer()) {
        disconnect(view, SIGNAL(axisChanged(QRenderMode,QPoint)), this, SLOT(axisChanged(QRenderMode,QPoint)));
        disconnect(view, SIGNAL(cursorChanged(QPoint)), this, SLOT(cursorChanged(QPoint)));
    }
}

void QSpritesEditor::applyConfig()
{
    if (m_imageEditor)
        m_imageEditor->updateIcons();
}

void QSpritesEditor::copy()
{
    if (hasCurrentSprite())
        m_sprites->copyToClipboard();
}

// Answers the organizer's object(bool) signal, linked in activate(): the palette model for true,
// the archive itself for false, and null while none is bound.
QOrganizableObject* QSpritesEditor::orgObject(bool palettes)
{
    if (!m_sprites)
        return nullptr;
    if (palettes)
        return m_sprites->paletteModel();
    return m_sprites.data();
}
