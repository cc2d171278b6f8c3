// The controller's configuration step and retranslation, and its registry of
// panel controls.

#include "core/base/qmugenmodel.h"
#include "interface/actions/qaction2.h"
#include "interface/appearance/qlanguagemanager.h"
#include "interface/appearance/qpresetmanager.h"
#include "interface/controls/qinterfacecontrol.h"
#include "interface/controls/qinterfacecontrolwidget.h"
#include "interface/qinterface.h"
#include "interface/toolbars/toolbarholder.h"
#include "interface/toolbars/toolbarinfo.h"
#include "tests/support/fixturefiles.h"
#include "recordingcomponents.h"
#include "tests/support/scriptedprompt.h"
#include "tests/support/testdata.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QToolBar>
#include <QtTest>
#include <memory>

namespace {
// A control that writes its retranslations and its end into a log.
class LoggingControl : public QInterfaceControl
{
public:
    // The log is borrowed and has to outlive the control, because the destructor still writes to
    // it. In Harness the log is declared before the controller, which owns the controls handed to
    // addControl().
    LoggingControl(QStringList* log, const QString& name) : QInterfaceControl(2), m_log(log), m_name(name) {}
    ~LoggingControl() override { m_log->append(m_name + ".deleted"); }
    void release() override {}
    QWidget* widget(int) override { return nullptr; }
    QWidget* place(QWidget*, const QString&, int, int, int, int, QTranslationUnit*) override { return nullptr; }
    void retranslate(QTranslationUnit*) override { m_log->append(m_name + ".retranslate"); }

private:
    QStringList* m_log;
    QString m_name;
};

// Sets up a temporary application folder with one language and one preset, installs the managers
// as the shared instances and puts a controller on a bare window. Tests change config or add
// controls after this and then call applyConfig() themselves.
struct Harness
{
    TempAppFolder folder;
    ScriptedPrompt prompt;
    QMugenModel config;
    QStringList log;
    QMainWindow window;
    std::unique_ptr<QLanguageManager> languages;
    std::unique_ptr<QPresetManager> presets;
    std::unique_ptr<QInterface> controller;
    RecordingSet set;

    Harness()
    {
        writeFile(folder.file("languages/Deutsch/info.xml"), "<language><name value=\"Deutsch\"/></language>");
        // Two buttons with a separator between them give the Main toolbar three actions, and the
        // sprites page gets a single label. The tests count on these numbers. Tests that leave the
        // "preset" setting alone get this file through the defaults.
        writeFile(folder.file("presets/Classic.xml"),
                  "<preset><toolbar name=\"main\"><button name=\"editor_def\"/><separator/>"
                  "<button name=\"editor_sff\"/></toolbar>"
                  "<panel name=\"sprites\"><control name=\"spr_info_lb\"/></panel></preset>");
        // Defaults go in before the managers and the controller exist; a test then overrides
        // single values such as "language" or "preset".
        config.setDefaults();
        QMugenModel::setInstance(&config);
        languages = std::make_unique<QLanguageManager>(folder.file("languages"));
        QLanguageManager::setInstance(languages.get());
        presets = std::make_unique<QPresetManager>(folder.path());
        QPresetManager::setInstance(presets.get());
        window.setCentralWidget(new QWidget);
        controller = std::make_unique<QInterface>(&window);
        QInterface::setInstance(controller.get());
        // The main window's wiring: a new language retranslates at once.
        QObject::connect(languages.get(), &QLanguageManager::langChanged, controller.get(),
                         [this] { controller->retranslate(); });
        // The recording components write to the same log as LoggingControl, so the order between
        // controls, editors and other components can be read from one list.
        set = registerRecordingComponents(*controller, &log);
        // Registered under the name that the preset places. Until a preset places it, its widget
        // has no parent, which is what the missing preset test looks for.
        controller->addControl("spr_info_lb", new QInterfaceControlWidget(2, 327, nullptr, nullptr, nullptr, nullptr));
    }
    ~Harness()
    {
        // The controller goes first, while the managers, the config and the log still exist for
        // whatever its teardown reaches. The instance pointers are cleared in this body, which
        // runs before the members are destroyed, so they do not outlast the managers and config
        // they point to.
        controller.reset();
        QInterface::setInstance(nullptr);
        QPresetManager::setInstance(nullptr);
        QLanguageManager::setInstance(nullptr);
        QMugenModel::setInstance(nullptr);
    }

    // Picks the log lines ending in "." plus op and keeps their order, so comparing the result
    // checks the sequence as well as the set. With "retranslate", "a.retranslate" is kept and
    // "a.deleted" is dropped.
    QStringList entries(const QString& op) const
    {
        QStringList out;
        for (const QString& line : log) {
            if (line.endsWith("." + op))
                out << line;
        }
        return out;
    }
};
}  // namespace

class TestApplyConfig : public QObject
{
    Q_OBJECT
private slots:
    void languageThenPresetThenComponents_data()
    {
        // Retranslation is reached through langChanged, so it is expected just for the name that
        // has a folder under "languages". The other rows must still get their preset and component
        // settings.
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("retranslated");
        QTest::newRow("listed language") << "Deutsch" << true;
        QTest::newRow("unknown language") << "Klingon" << false;
        QTest::newRow("no language") << "" << false;
    }
    void languageThenPresetThenComponents()
    {
        QFETCH(QString, language);
        QFETCH(bool, retranslated);
        Harness h;
        h.config.value("language") = language;
        // Registered as "b" before "a", so finding "a" first in the log proves name order and not
        // order of registration.
        h.controller->addControl("b", new LoggingControl(&h.log, "b"));
        h.controller->addControl("a", new LoggingControl(&h.log, "a"));
        // Drops what the setup logged; from here on the entries come from applyConfig().
        h.log.clear();
        h.controller->applyConfig();

        const QStringList editorsRetranslated = h.entries("retranslate");
        if (retranslated) {
            // Controls in name order, then the editors in id order.
            QCOMPARE(editorsRetranslated, (QStringList{"a.retranslate", "b.retranslate", "editor_def.retranslate",
                                                       "editor_sff.retranslate", "editor_air.retranslate",
                                                       "editor_cmd.retranslate", "editor_st.retranslate",
                                                       "editor_snd.retranslate", "ref_docs.retranslate"}));
            // Before any component applies its settings.
            QVERIFY(h.log.indexOf("ref_docs.retranslate") < h.log.indexOf("editor_def.applyConfig"));
        } else {
            // Without a language change neither the controls nor the editors are told to
            // retranslate, yet the applyConfig entries below must be complete.
            QVERIFY(editorsRetranslated.isEmpty());
        }
        // Ten components are configured. "text", "animsprites" and "browser" appear here although
        // they are absent from the retranslation list above.
        QCOMPARE(h.entries("applyConfig"),
                 (QStringList{"editor_def.applyConfig", "editor_sff.applyConfig", "editor_air.applyConfig",
                              "editor_cmd.applyConfig", "editor_st.applyConfig", "editor_snd.applyConfig",
                              "ref_docs.applyConfig", "text.applyConfig", "animsprites.applyConfig",
                              "browser.applyConfig"}));

        // The preset ran: the Main toolbar shows its description, the control sits on its page.
        QToolBar* mainBar = h.controller->mainToolbar()->toolBar();
        // Button, separator, button. A failed QCOMPARE leaves the test, so the at(0) and at(1)
        // calls below stay in range.
        QCOMPARE(mainBar->actions().size(), 3);
        QCOMPARE(static_cast<QAction2*>(mainBar->actions().at(0))->key(), QStringLiteral("editor_def"));
        QVERIFY(mainBar->actions().at(1)->isSeparator());
        QCOMPARE(h.controller->controlWidget("spr_info_lb", 0)->parentWidget(), h.controller->leftPage("sprites"));
        // And the editor selection was renewed: an editor is current and active.
        QVERIFY(h.controller->currentEditorId() < QInterface::NoEditor);
        // The check above also guards this line: with NoEditor as the current id the test has
        // already ended.
        QVERIFY(h.controller->editor(h.controller->currentEditorId())->isActive());
    }

    // A second run has to clear what the first one placed: three toolbar actions and not six, one
    // label on the page and not two.
    void applyingAgainReplacesTheLayout()
    {
        Harness h;
        h.controller->applyConfig();
        h.controller->applyConfig();
        QCOMPARE(h.controller->mainToolbar()->toolBar()->actions().size(), 3);
        QCOMPARE(h.controller->leftPage("sprites")->findChildren<QLabel*>().size(), 1);
    }

    void aMissingPresetLeavesTheProgramUsable()
    {
        Harness h;
        // No preset file has this name. The toolbar stays empty and the control unplaced, without
        // a prompt, and the components still receive their settings.
        h.config.value("preset") = QStringLiteral("Gone");
        h.controller->applyConfig();
        QVERIFY(h.prompt.calls.isEmpty());
        QVERIFY(h.controller->mainToolbar()->toolBar()->actions().isEmpty());
        QVERIFY(!h.controller->controlWidget("spr_info_lb", 0)->parent());
        QCOMPARE(h.entries("applyConfig").size(), 10);
        h.controller->setCurrentEditor(MainEditor::Animations);
        QCOMPARE(h.controller->currentEditorId(), int(MainEditor::Animations));
        // The recorders are in id order, so index 2 is the animations editor, the third one in the
        // applyConfig log.
        QVERIFY(h.set.editors[2]->isActive());
    }

    void retranslateGivesActionsTheirTexts()
    {
        Harness h;
        QAction2* action = h.controller->actions()->find("editor_new");
        QVERIFY(action);
        // Emptied first, so that the text found afterwards can only have come from retranslate().
        action->setText(QString());
        h.controller->retranslate();
        QCOMPARE(action->text(), h.controller->texts()->text(UiText::EditorNew));
    }

    void controlRegistry()
    {
        Harness h;
        // Asking for an unknown name gives null and must not leave an entry behind, which the next
        // line checks.
        QVERIFY(!h.controller->controlWidget("never", 0));
        QVERIFY(!h.controller->controls().contains("never"));
        h.controller->addControl("never", new LoggingControl(&h.log, "first"));
        QVERIFY(h.controller->controls().contains("never"));

        // A second registration under the name replaces the first, which goes.
        h.controller->addControl("never", new LoggingControl(&h.log, "second"));
        QCOMPARE(h.log.filter("deleted"), QStringList{"first.deleted"});
        // Destroyed by hand to see that the controller also deletes the controls it still holds.
        // The reset in ~Harness() then finds an empty pointer and does nothing.
        h.controller.reset();
        QInterface::setInstance(nullptr);
        QVERIFY(h.log.contains("second.deleted"));
    }

    void editorCommandsReachTheCurrentEditor_data()
    {
        // "key" is the action to trigger, "slot" the call that the recording editor counts. The
        // names can differ: "editor_new" arrives as "clear".
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("slot");
        QTest::newRow("new") << "editor_new" << "clear";
        QTest::newRow("open") << "editor_open" << "open";
        QTest::newRow("save") << "editor_save" << "save";
        QTest::newRow("save as") << "editor_saveas" << "saveAs";
    }
    void editorCommandsReachTheCurrentEditor()
    {
        QFETCH(QString, key);
        QFETCH(QString, slot);
        Harness h;
        QVERIFY(h.controller->controls().contains(key));
        h.controller->actions()->find(key)->trigger();
        // No editor has been selected yet, so the command must reach none of them.
        for (RecordingEditor* editor : std::as_const(h.set.editors))
            QCOMPARE(editor->slotCalls.value(slot), 0);
        h.controller->setCurrentEditor(MainEditor::Commands);
        h.controller->actions()->find(key)->trigger();
        // Exactly one call: the trigger sent before an editor was selected was dropped, not kept
        // for later.
        QCOMPARE(h.set.editors[3]->slotCalls.value(slot), 1);
        QCOMPARE(h.set.editors[1]->slotCalls.value(slot), 0);
    }
};

// The class with Q_OBJECT is declared in this source file, so its generated moc code has to be
// included here, after the declaration.
QTEST_MAIN(TestApplyConfig)
#include "tst_applyconfig.moc"
