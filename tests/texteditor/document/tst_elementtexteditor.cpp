/*
 * Checks what a new QElementTextEditor sets up and what it takes down. The document and its layout
 * are made with the object and destroyed with it, although the document has no QObject parent that
 * would do this. The two file operations are left abstract, so a small subclass fills them in to
 * make an object that can be created.
 */
#include "texteditor/document/qelementtexteditor.h"
#include "texteditor/document/qtextdoclayout.h"

#include <QPointer>
#include <QTextDocument>
#include <QtTest>

#include <type_traits>

namespace {

class PlainDocument : public QElementTextEditor
{
public:
    QString fileName() override { return QString(); }
    void reload(const QString&) override {}
};

} // namespace

static_assert(std::is_abstract_v<QFileWatchObject>, "the file operations come from the document type");
static_assert(std::is_abstract_v<QElementTextEditor>, "the file operations come from the document type");

class TestElementTextEditor : public QObject
{
    Q_OBJECT

private slots:
    void newDocument();
    void deletingTheObjectDeletesDocumentAndLayout();
};

void TestElementTextEditor::newDocument()
{
    PlainDocument object;
    QVERIFY(object.document);
    QVERIFY(object.document->isEmpty());
    QVERIFY(!object.document->isModified());
    QVERIFY(!object.document->parent());
    QVERIFY(!object.parent());
    // The layout belongs to the document as its child, so deleting the document is enough to
    // delete both.
    QVERIFY(qobject_cast<QTextDocLayout*>(object.document->documentLayout()));
    QCOMPARE(object.document->documentLayout()->parent(), object.document);
    QVERIFY(!object.skipNextChange);
}

void TestElementTextEditor::deletingTheObjectDeletesDocumentAndLayout()
{
    auto* object = new PlainDocument;
    // A QPointer turns null when its target is destroyed, which makes the deletion visible without
    // touching freed memory.
    QPointer<QTextDocument> document = object->document;
    QPointer<QAbstractTextDocumentLayout> layout = object->document->documentLayout();
    delete object;
    QVERIFY(document.isNull());
    QVERIFY(layout.isNull());
}

QTEST_MAIN(TestElementTextEditor)
#include "tst_elementtexteditor.moc"
