/*
 * Edits a project's list of state documents through one code editor and one tab bar, where tab i
 * stands for states(i). Every switch ends in tabChanged(), which lets go of the former m_current
 * and attaches the new document, its outline and its update signal. The bar and the code editor
 * belong to the shared workspace, so activate() fills and connects them and deactivate() undoes
 * that. Adding or closing a document changes the project and the bar with the bar's signals
 * blocked, and tabChanged() runs once both agree.
 */
#include "editors/text/qstateseditor.h"

#include "core/base/helpers.h"
#include "core/base/qappfolder.h"
#include "interface/actions/qaction2.h"
#include "interface/editorcontext.h"
#include "interface/qinterface.h"
#include "project/qproject.h"
#include "core/base/qprompt.h"
#include "editors/text/dialogs/vardlg.h"
#include "editors/text/qtextworkspace.h"
#include "editors/text/wizards/offsetdlg.h"
#include "editors/text/wizards/palfxdlg.h"
#include "editors/text/wizards/statewizardtexts.h"
#include "editors/text/wizards/throwscript.h"
#include "editors/text/wizards/throwstates.h"
#include "editors/text/wizards/thrwdlg.h"
#include "scripting/qscriptmanager.h"
#include "syntax/qsyntaxhierarchy.h"
#include "syntax/qsyntaxprocessor.h"
#include "texteditor/editor/qtexteditor.h"
#include "texteditor/document/qsyntaxtexteditor.h"

#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTreeView>

#include <memory>

namespace {
// Numbers new documents across every project; never reset.
int g_newStates = 0;

const char* const SaveFilter = "Constants (*.cns);;States (*.st);;Text (*.txt);;Lua script (*.lua)";

// The label is the document's object name, with a star while it has unsaved changes: "States 3"
// becomes "States 3*".
QString tabLabel(QSyntaxTextEditor* text)
{
    QString label = text->document->objectName();
    if (text->document->isModified())
        label += QLatin1Char('*');
    return label;
}

QString uiText(int id)
{
    return QInterface::instance()->texts()->text(uint(id));
}

using editorcontext::mainWindow;
}  // namespace

QStatesEditor::QStatesEditor()
{
    m_menu = createMenu(UiText::StatesMenu);
    addAction(m_menu, "st_new", 201, SLOT(clear()));
    addAction(m_menu, "st_open", 202, SLOT(open()));
    addAction(m_menu, "st_save", 203, SLOT(save()));
    addAction(m_menu, "st_saveas", 204, SLOT(saveAs()));
    m_menu->addSeparator();
    // Passing enabled(bool) ties the action to updateEnabled(). It starts disabled because no
    // project is set yet.
    QAction2* variables = addAction(m_menu, "st_var_list", 205, SLOT(varList(bool)), true, SIGNAL(enabled(bool)));
    variables->setEnabled(false);
    const struct
    {
        const char* key;
        int textId;
        const char* slot;
    } wizards[] = {{"st_var_log", 206, SLOT(varLog())},
                   {"st_palfx", 207, SLOT(palFXEditor())},
                   {"st_offset", 208, SLOT(offsetViewer())},
                   {"st_throw", 209, SLOT(throwCreator())}};
    for (const auto& wizard : wizards)
        addAction(m_menu, wizard.key, wizard.textId, wizard.slot, false, SIGNAL(enabled(bool)))->setEnabled(false);
    addOutlineControl("st_tree");
    QInterface::instance()->addLocationHandler(this, &QStatesEditor::gotoLocation);
}

QStatesEditor::~QStatesEditor() = default;

bool QStatesEditor::gotoLocation(QObject* owner, const QString& file, quint32 line)
{
    auto* editor = qobject_cast<QStatesEditor*>(owner);
    QProject* project = editor ? editor->m_project.data() : nullptr;
    if (!project || !(editor->projectTypes() & projectTypeSet(project->type())))
        return false;
    const QString definition = project->definitions()->path;
    // The first matching document wins, and its index in the list is also its tab index.
    for (int i = 0; i < project->statesCount(); ++i) {
        if (!namesDocument(file, definition, project->states(i)))
            continue;
        // Made current before selectTab(), because activate() is what fills the tab bar.
        QInterface::instance()->setCurrentEditor(MainEditor::States);
        editor->selectTab(i);
        editor->showLine(line);
        return true;
    }
    return false;
}

void QStatesEditor::retranslate(QTranslationUnit* texts)
{
    texts->applyToMenu(m_menu, 200);
}

void QStatesEditor::setProject(QProject* project)
{
    m_project = project;
    // The test also keeps the destroyed signal from being connected again each time the user
    // returns to a project.
    if (project && !m_currentTabs.contains(project)) {
        m_currentTabs.insert(project, 0);
        // When destroyed arrives, the QProject part is already gone, so the pointer serves as a
        // key alone. Removing the entry keeps a later project at the same address from inheriting
        // the old tab.
        connect(project, &QObject::destroyed, this, [this](QObject* gone) { m_currentTabs.remove(gone); });
    }
}

void QStatesEditor::updateEnabled()
{
    const bool has = m_project && m_project->statesCount() > 0;
    emit enabled(has);
    // The tab bar belongs to the page; only the current states editor shows it.
    if (isActive())
        workspace->tabBar->setVisible(has);
    // The code editor is shared, so its read-only state is left alone while another editor is
    // current. Without a state document there is nothing for typed text to go into.
    QInterface* controller = QInterface::instance();
    if (controller && controller->currentEditorId() == id())
        codeEditor()->setReadOnly(!has);
}

void QStatesEditor::connectTabs(bool on)
{
    struct Wire
    {
        const QObject* sender;
        const char* signal;
        const char* slot;
    };
    // One table serves both connecting and disconnecting, so a wire added here is also taken down
    // by deactivate().
    const Wire wires[] = {
        {workspace->tabBar, SIGNAL(currentChanged(int)), SLOT(tabChanged(int))},
        {workspace->tabBar, SIGNAL(tabMoved(int,int)), SLOT(tabMoved(int,int))},
        {workspace->tabBar, SIGNAL(tabCloseRequested(int)), SLOT(tabClosed(int))},
        {workspace, SIGNAL(modified()), SLOT(textChanged())},
        {codeEditor(), SIGNAL(textChanged()), SLOT(textChanged())},
    };
    for (const Wire& wire : wires) {
        if (on)
            reconnectUnique(wire.sender, wire.signal, this, wire.slot);
        else
            disconnect(wire.sender, wire.signal, this, wire.slot);
    }
}

void QStatesEditor::activate(bool connect)
{
    QTextDocumentEditor::activate(connect);
    updateEnabled();
    if (!connect)
        return;
    QTabBar* tabs = workspace->tabBar;
    {
        // Connections from an earlier activation may still be live: unblocked, removing tabs would
        // run tabChanged() on a half-empty bar and overwrite the project's remembered tab.
        const QSignalBlocker quiet(tabs);
        while (tabs->count() > 0)
            tabs->removeTab(tabs->count() - 1);
        if (m_project) {
            for (int i = 0; i < m_project->statesCount(); ++i)
                tabs->addTab(tabLabel(m_project->states(i)));
        }
    }
    connectTabs(true);
    tabs->setVisible(tabs->count() > 0);
    // Without a project, -1 fails the range test in tabChanged(), which then empties the outline.
    // So does index 0 for a project that has no state documents.
    selectTab(m_project ? m_currentTabs.value(m_project) : -1);
}

void QStatesEditor::forgetCurrent()
{
    // m_current is a QPointer: a document that has been deleted reads as null and needs no
    // disconnect.
    if (m_current)
        disconnect(m_current, SIGNAL(hierarchyUpdated()), this, SLOT(updated()));
    m_current = nullptr;
}

void QStatesEditor::deactivate()
{
    forgetCurrent();
    // Disconnected before the bar is emptied, so that removing tabs cannot reach tabChanged() and
    // change the remembered index.
    connectTabs(false);
    QTabBar* tabs = workspace->tabBar;
    tabs->hide();
    {
        const QSignalBlocker quiet(tabs);
        while (tabs->count() > 0)
            tabs->removeTab(tabs->count() - 1);
    }
    QTextDocumentEditor::deactivate();
    // updateEnabled() may have made the shared code editor read-only; the next editor gets it back
    // writable.
    codeEditor()->setReadOnly(false);
}

// Calls tabChanged() itself instead of relying on the signal: QTabBar emits nothing when the index
// is already current, as after a refill of the bar, yet the document must still be attached.
void QStatesEditor::selectTab(int index)
{
    {
        const QSignalBlocker quiet(workspace->tabBar);
        workspace->tabBar->setCurrentIndex(index);
    }
    tabChanged(index);
}

void QStatesEditor::tabChanged(int index)
{
    forgetCurrent();
    // With three documents, 0 to 2 show one. An index of -1 or 3 leaves m_current null and clears
    // the outline.
    if (m_project && index >= 0 && index < m_project->statesCount()) {
        m_currentTabs.insert(m_project, index);
        m_current = m_project->states(index);
        QSyntaxHierarchy* outline = m_current->processor->hierarchy();
        // Each document has its own hierarchy, and varList() switches just the current one, so the
        // chosen view is applied again at every change of tab.
        outline->setViewMode(m_variableView ? 1 : 0);
        if (tree)
            tree->setModel(outline);
        showDocument(m_current);
        // Connected for the current document alone; forgetCurrent() is the counterpart and must
        // run before m_current is replaced.
        reconnectUnique(m_current, SIGNAL(hierarchyUpdated()), this, SLOT(updated()));
    } else if (tree) {
        tree->setModel(nullptr);
    }
    workspace->updateErrorList();
}

void QStatesEditor::cursorChanged(const QPoint& position)
{
    QTextDocumentEditor::cursorChanged(position);
    rememberView(m_current, position);
}

void QStatesEditor::textChanged()
{
    if (!m_current)
        return;
    // Relabelling a tab lays the tab bar out again: only a new label is set.
    QTabBar* tabs = workspace->tabBar;
    const QString label = tabLabel(m_current);
    if (tabs->tabText(tabs->currentIndex()) != label)
        tabs->setTabText(tabs->currentIndex(), label);
}

void QStatesEditor::varList(bool on)
{
    m_variableView = on;
    if (m_current)
        m_current->processor->hierarchy()->setViewMode(on ? 1 : 0);
}

void QStatesEditor::addDocument(QSyntaxTextEditor* text)
{
    // Callers have checked m_project. The project gets the document before the tab is selected, so
    // that the new index passes the range test in tabChanged(): a third document gets tab 2 while
    // statesCount() is 3.
    m_project->addStates(text);
    {
        const QSignalBlocker quiet(workspace->tabBar);
        workspace->tabBar->addTab(tabLabel(text));
    }
    selectTab(workspace->tabBar->count() - 1);
    // The first document of a project is what enables the wizards, shows the bar and makes the
    // code editor writable.
    updateEnabled();
}

// New adds a document here and leaves the others as they are, so there are no changes to ask
// about.
void QStatesEditor::clear()
{
    if (!m_project)
        return;
    makeCurrent();
    const QString name = tr("States %1").arg(++g_newStates);
    auto* text = new QSyntaxTextEditor(m_project->version(), true);
    text->updateHierarchy();
    text->document->setObjectName(name);
    addDocument(text);
}

void QStatesEditor::open()
{
    if (!m_project)
        return;
    const QString filter = uiText(UiText::AllSupported) + QStringLiteral(" (*.cns *.st *.txt *.lua);;") + QLatin1String(SaveFilter);
    const QString file = QPrompt::getOpenFileName(QInterface::instance()->mainWindow(), uiText(UiText::StatesOpen),
                                                  m_project->paths.value(QStringLiteral("proj_path")), filter);
    if (file.isEmpty())
        return;
    makeCurrent();
    auto* text = new QSyntaxTextEditor(m_project->version(), true);
    // An empty tab named after an unreadable file would invite overwriting it.
    if (!loadDocument(text, file, UiText::StatesOpen)) {
        delete text;
        return;
    }
    // The object name becomes the tab label, so it must be set before addDocument() reads it.
    text->document->setObjectName(QFileInfo(file).fileName());
    addDocument(text);
}

void QStatesEditor::save()
{
    if (!m_current || !m_project)
        return;
    makeCurrent();
    QInterface* controller = QInterface::instance();
    // Finds the list index of the current document, which mayWriteOver() takes. A refusal ends the
    // save without going on to saveAs().
    for (int i = 0; i < m_project->statesCount(); ++i) {
        if (m_project->states(i) == m_current && !controller->mayWriteOver(m_project, QProjectFile::States, i))
            return;
    }
    if (!saveInPlace(m_current, UiText::StatesSave))
        saveAs();
}

void QStatesEditor::saveAs()
{
    if (!m_current || !m_project)
        return;
    QInterface* controller = QInterface::instance();
    const QString file = getSaveFileName(controller->mainWindow(), uiText(UiText::StatesSave),
                                         m_project->paths.value(QStringLiteral("proj_path")),
                                         QLatin1String(SaveFilter));
    if (file.isEmpty())
        return;
    makeCurrent();
    // Taken before the save, as partRenamed() needs the name the document had until then.
    const QString previousFile = m_current->fileName();
    // The beta engine reads no UTF-8: its projects are never asked.
    saveToFile(m_current, file, m_project->version() != 0 && controller->askSaveUtf8(), UiText::StatesSave);
    for (int i = 0; i < m_project->statesCount(); ++i) {
        if (m_project->states(i) == m_current)
            m_project->partRenamed(QProjectFile::States, i, previousFile);
    }
}

// The bar has already moved the tab when this runs, so the project's list has to follow to keep
// both orders equal. The document shown stays the same and only its index changes: dragging the
// current tab from 0 to 2 stores 2.
void QStatesEditor::tabMoved(int from, int to)
{
    if (!m_project || from < 0 || to < 0 || from >= m_project->statesCount() || to >= m_project->statesCount())
        return;
    m_project->moveStates(from, to);
    m_currentTabs.insert(m_project, workspace->tabBar->currentIndex());
}

void QStatesEditor::tabClosed(int index)
{
    if (!m_project || index < 0 || index >= m_project->statesCount())
        return;
    QSyntaxTextEditor* text = m_project->states(index);
    if (!confirmDiscardDocument(m_project, text))
        return;
    // The order matters: the outline signal and the code editor let go of the document, then the
    // project and the bar drop it, and it is deleted last. This also happens when a tab other than
    // the current one is closed; tabChanged() then shows the current document again.
    forgetCurrent();
    codeEditor()->setDocument(nullptr);
    m_project->takeStates(index);
    {
        const QSignalBlocker quiet(workspace->tabBar);
        workspace->tabBar->removeTab(index);
    }
    // After the last tab is gone currentIndex() is -1, which clears the outline.
    tabChanged(workspace->tabBar->currentIndex());
    updateEnabled();
    delete text;
}

bool QStatesEditor::confirmDiscardDocument(QProject* project, QSyntaxTextEditor* text)
{
    if (!text->document->isModified())
        return true;
    return askDiscard(project, tr("Do you really want to discard the changes made in the states?"));
}

bool QStatesEditor::confirmDiscard(QProject* project)
{
    if (!project)
        return true;
    bool agreed = true;
    // The call stands left of && so that an earlier No does not short-circuit the questions for
    // the remaining documents.
    for (int i = 0; i < project->statesCount(); ++i)
        agreed = confirmDiscardDocument(project, project->states(i)) && agreed;
    return agreed;
}

QList<QSyntaxTextEditor*> QStatesEditor::varLogDocuments() const
{
    QList<QSyntaxTextEditor*> documents;
    if (!m_project)
        return documents;
    for (int i = 0; i < m_project->statesCount(); ++i)
        documents.append(m_project->states(i));
    documents.append(m_project->commands());
    return documents;
}

// Uses m_project unchecked, so the caller must have tested it. The line is passed in because the
// cursor has moved by the time this runs.
void QStatesEditor::tellEndlessThrowActions(const ThrowValues& values, int line)
{
    // The script ends such a state as the last element begins; the author
    // may rather have it held for a time.
    const QString file = m_current ? QFileInfo(m_current->fileName()).fileName() : QString();
    const auto tell = [&](int action, int elements) {
        m_project->messages.addWarning(tr("%1(%2): action %3 ends in a frame that lasts for ever (time -1), where "
                                          "AnimTime never reaches 0: the throw made here ends as that frame begins "
                                          "(AnimElem = %4). Give the frame a time if the throw should hold it.")
                                           .arg(file)
                                           .arg(line)
                                           .arg(action)
                                           .arg(elements));
    };
    if (values.P1AnimEndless)
        tell(values.P1Anim, values.P1AnimElemCount);
    // When both fields name the same action it is reported once, by the test above.
    if (values.P1AnimStartEndless && values.P1AnimStart != values.P1Anim)
        tell(values.P1AnimStart, values.P1AnimStartElemCount);
}

void QStatesEditor::insertAtCursor(const QString& text)
{
    QTextEditor* code = codeEditor();
    QTextCursor cursor = code->textCursor();
    cursor.beginEditBlock();
    cursor.insertText(text);
    cursor.endEditBlock();
    // textCursor() returns a copy, so the editor's own cursor moves only when this one is set
    // back.
    code->setTextCursor(cursor);
    code->ensureCursorVisible();
}

void QStatesEditor::varLog()
{
    if (!m_project)
        return;
    // m_current is tested after this call, not before: deactivate() clears it, and it is set again
    // when the editor becomes current and selects a tab. The test then catches a project without
    // state documents. The palette and throw wizards keep the same order.
    makeCurrent();
    if (!m_current)
        return;
    VarLogOptions options;
    {
        VarDlg dialog(mainWindow());
        if (QPrompt::exec(&dialog) != QDialog::Accepted)
            return;
        options = dialog.values();
    }
    // The outline of the shown document may still wait for its rebuild after typing.
    m_current->updateHierarchy();
    // An empty log leaves the document and any selection untouched.
    const QString text = varLogText(options, varLogDocuments());
    if (!text.isEmpty())
        insertAtCursor(text);
}

void QStatesEditor::palFXEditor()
{
    if (!m_project)
        return;
    makeCurrent();
    if (!m_current)
        return;
    PalFXDlg dialog(mainWindow(), &m_project->sprites, appFolder() + QStringLiteral("/palFX"));
    if (QPrompt::exec(&dialog) != QDialog::Accepted)
        return;
    insertAtCursor(palFXText(dialog.values()));
}

void QStatesEditor::offsetViewer()
{
    if (!m_project)
        return;
    makeCurrent();
    // Needs no current document, because nothing is inserted.
    OffsetDlg dialog(mainWindow(), m_project, QInterface::instance()->projects());
    QPrompt::exec(&dialog);
}

void QStatesEditor::throwCreator()
{
    if (!m_project)
        return;
    makeCurrent();
    if (!m_current)
        return;
    ThrowValues values;
    {
        // The inner scope destroys the dialog before the question and the script run; the values
        // are copied out first.
        ThrwDlg dialog(mainWindow(), m_project);
        if (QPrompt::exec(&dialog) != QDialog::Accepted)
            return;
        values = dialog.values();
    }
    // Collects the throw's state numbers that the project already has. If the throw uses 820, 821
    // and 822 and the project defines 821, the question lists "821". Any answer but Yes ends here
    // with nothing inserted.
    QStringList taken;
    const QSet<int> defined = definedStateNumbers(m_project);
    for (int number : throwStateNumbers(values.StateDef)) {
        if (defined.contains(number))
            taken << QString::number(number);
    }
    if (!taken.isEmpty()
        && QPrompt::question(mainWindow(), tr("Throw Creator"),
                             tr("The project already defines the states %1: the throw would replace them. "
                                "Insert it anyway?")
                                 .arg(taken.join(QStringLiteral(", "))),
                             QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               != QMessageBox::Yes)
        return;
    // The application's manager when there is one; otherwise one for this run.
    QScriptManager* manager = QScriptManager::instance();
    // Deletes a manager made for this run when the function returns; the application's own one is
    // merely borrowed through the raw pointer.
    std::unique_ptr<QScriptManager> own;
    if (!manager) {
        own = std::make_unique<QScriptManager>(mainWindow(), appFolder());
        manager = own.get();
    }
    try {
        const int line = codeEditor()->textCursor().blockNumber() + 1;
        // The script runs to its end before insertAtCursor() is entered, so a script that throws
        // leaves the document unchanged and gives no warnings.
        insertAtCursor(makeThrowText(manager, values));
        tellEndlessThrowActions(values, line);
    } catch (const std::exception& e) {
        QPrompt::critical(mainWindow(), tr("Throw script error"), manager->failure(e));
    }
    // Outside the try block, so it is reached after a reported script error as well as after
    // success.
    manager->close();
}
