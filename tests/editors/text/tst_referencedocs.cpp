// The reference documentation: the index page of the configured language
// with the English one as fallback, the switch action at the end of the Help
// menu, and the generated reference pages covering the whole vocabulary.

#include "editors/text/browser/qreferencedocseditor.h"
#include "editors/text/browser/qwebbrowserworkspace.h"
#include "texteditorsharness.h"

#include <QDir>
#include <QDomDocument>
#include <QMenuBar>
#include <QStackedLayout>
#include <QTextBrowser>
#include <QtTest>

// The syntax properties are static data shared by the whole run, loaded once before the first test
// and freed after the last. Everything else lives in a harness that each interface test builds for
// itself, so a changed language or current editor does not carry over to the next test.
class TstReferenceDocs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QSyntaxTextEditor::loadSyntaxProperties(QStringLiteral(PARVANE_SOURCE_DIR "/data")); }
    void cleanupTestCase() { QSyntaxTextEditor::freeSyntaxProperties(); }
    void languageFallback();
    void helpMenuAndPage();
    void referenceCoversTheVocabulary_data();
    void referenceCoversTheVocabulary();
};

namespace {
struct DocsHarness : TextEditorsHarness
{
    // Neither pointer is deleted here: both objects are handed to the controller in the
    // constructor.
    QWebBrowserWorkspace* browser = nullptr;
    QReferenceDocsEditor* docs = nullptr;
    DocsHarness()
    {
        // Registered after init, as the main window registers them before it.
        browser = new QWebBrowserWorkspace;
        controller->addWorkspace(browser);
        docs = new QReferenceDocsEditor;
        controller->addEditor(docs);
    }
    // Writes a minimal index page for the language, with the title as its heading, so a test can
    // tell by the text which page the view shows.
    void page(const QString& language, const QByteArray& title)
    {
        // Opening a file for writing does not create its folder, so the language folder has to be
        // there first.
        QDir().mkpath(folder.file(QStringLiteral("docs/") + language));
        QVERIFY(writeFile(folder.file(QStringLiteral("docs/%1/index.html").arg(language)),
                          "<html><body><h1>" + title + "</h1></body></html>"));
    }
};
}  // namespace

void TstReferenceDocs::languageFallback()
{
    DocsHarness h;
    h.page(QStringLiteral("en-us"), "English");
    const QString english = h.folder.file(QStringLiteral("docs/en-us/index.html"));
    // No folder exists for "xx" yet, so an unknown language and an empty one must both end at the
    // English page.
    QCOMPARE(QReferenceDocsEditor::indexPage(h.folder.path(), QStringLiteral("xx")), english);
    QCOMPARE(QReferenceDocsEditor::indexPage(h.folder.path(), QString()), english);

    h.config.value(QStringLiteral("language")) = QStringLiteral("xx");
    // The changed setting takes effect through the retranslation, which looks up the index page
    // again.
    h.docs->retranslate(h.controller->texts());
    QCOMPARE(h.browser->view()->source(), QUrl::fromLocalFile(english));
    QVERIFY(h.browser->view()->toPlainText().contains(QStringLiteral("English")));
    // Once the language has its page, the next retranslation shows it.
    h.page(QStringLiteral("xx"), "Other");
    h.docs->retranslate(h.controller->texts());
    QVERIFY(h.browser->view()->toPlainText().contains(QStringLiteral("Other")));
}

void TstReferenceDocs::helpMenuAndPage()
{
    DocsHarness h;
    QMenu* help = h.window.menuBar()->actions().last()->menu();
    const QList<QAction*> entries = help->actions();
    // Behind the controller's own entries.
    QVERIFY(entries.size() > 2);
    // The last three entries are an ordinary one, a separator and the switch action. The size
    // check above keeps size() - 3 from going negative: with five entries these are indexes 2, 3
    // and 4.
    QVERIFY(!entries.at(entries.size() - 3)->isSeparator());
    QVERIFY(entries.at(entries.size() - 2)->isSeparator());
    QCOMPARE(entries.last(), h.controller->actions()->find(QStringLiteral("ref_docs")));
    QCOMPARE(entries.last()->text(), QStringLiteral("Reference Documentation"));
    QVERIFY(entries.last()->isCheckable());

    // Triggering the menu entry must move the editor, the workspace and the central page together.
    entries.last()->trigger();
    QCOMPARE(h.controller->currentEditorId(), int(MainEditor::ReferenceDocs));
    QCOMPARE(h.controller->currentWorkspaceId(), 2);
    QCOMPARE(h.controller->centralPages()->currentWidget(), h.browser->view());
    // The edit commands reach nothing.
    emit h.controller->editPaste();
    QVERIFY(!h.docs->isModified());
    h.controller->setCurrentEditor(MainEditor::States);
    QVERIFY(!h.docs->isActive());
}

// Each row pairs an element name of the vocabulary with the page that must describe every such
// element.
void TstReferenceDocs::referenceCoversTheVocabulary_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("page");
    QTest::newRow("controllers") << "state_controller" << "controllers.html";
    QTest::newRow("triggers") << "trigger" << "triggers.html";
}

void TstReferenceDocs::referenceCoversTheVocabulary()
{
    QFETCH(QString, element);
    QFETCH(QString, page);
    QFile vocabulary(QStringLiteral(PARVANE_SOURCE_DIR "/data/syntax_mugen.xml"));
    QVERIFY(vocabulary.open(QIODevice::ReadOnly));
    QDomDocument xml;
    QVERIFY(xml.setContent(&vocabulary));
    const QString file = QStringLiteral(PARVANE_SOURCE_DIR "/data/docs/en-us/") + page;
    QTextBrowser view;
    view.setSource(QUrl::fromLocalFile(file));
    // The plain text drops the markup, so a name that is partly in italics still matches as one
    // word.
    const QString text = view.toPlainText();
    QVERIFY(!text.isEmpty());
    const QDomNodeList items = xml.documentElement().elementsByTagName(element);
    // An empty list would let the loop below pass without checking anything.
    QVERIFY(items.size() > 50);
    for (int i = 0; i < items.size(); ++i) {
        const QDomElement item = items.at(i).toElement();
        // Numbered families read with an italic n.
        QString name = item.attribute(QStringLiteral("name"));
        // This overload replaces literal text, not a pattern: a name stored as x([0-9]*) is looked
        // up as xn.
        name.replace(QStringLiteral("([0-9]*)"), QStringLiteral("n"));
        QVERIFY2(text.contains(name), qPrintable(name));
        // The phrase is searched in the whole page, not beside the name, and in either case since
        // it can open a sentence. An item without the attribute needs no version note.
        if (item.hasAttribute(QStringLiteral("minver")))
            QVERIFY2(text.contains(QStringLiteral("from engine version ") + item.attribute(QStringLiteral("minver")),
                                   Qt::CaseInsensitive),
                     qPrintable(name));
    }
}

QTEST_MAIN(TstReferenceDocs)
#include "tst_referencedocs.moc"
