#pragma once
// Shared by the state-wizard tests: the services a project's documents and
// the wizards read, small characters written to a temporary folder, and
// checks of a dialog's form.

#include "core/base/qmugenmodel.h"
#include "project/qproject.h"
#include "sprites/codecs/cachefilters.h"
#include "syntax/qtextformats.h"
#include "tests/sprites/spritetestutil.h"
#include "tests/support/testdata.h"
#include "texteditor/document/qsyntaxtexteditor.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>
#include <QtTest>
#include <memory>

namespace wizardtest {

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The vocabulary, text formats and settings the documents and dialogs read.
struct Services
{
    TempAppFolder folder;
    QTextFormats formats;
    QMugenModel config;
    Services()
    {
        folder.copyData(QStringLiteral("syntax_mugen.xml"));
        QSyntaxTextEditor::loadSyntaxProperties(folder.path());
        textFormats = &formats;
        config.setDefaults();
        QMugenModel::setInstance(&config);
        initCacheFilters();
    }
    ~Services()
    {
        deleteCacheFilters();
        QMugenModel::setInstance(nullptr);
        textFormats = nullptr;
        QSyntaxTextEditor::freeSyntaxProperties();
    }
};

// An AIR action: its number, name (empty: none) and frame count; frame j
// shows sprite group number, image j.
struct Action
{
    int number;
    QString name;
    int frames;
};

// A character in its own folder: the definition (with the version line
// given, none for the beta), its actions and state files, and one 8 x 8
// sprite per frame image used.
class Character
{
public:
    Character(const QString& name, const QByteArray& version, const QList<Action>& actions,
              const QList<QByteArray>& states = {})
    {
        QByteArray def = "[Info]\r\nname = \"" + name.toUtf8() + "\"\r\n" + version + "[Files]\r\nanim = c.air\r\n";
        for (int i = 0; i < states.size(); ++i) {
            def += "st" + (i ? QByteArray::number(i) : QByteArray()) + " = s" + QByteArray::number(i) + ".cns\r\n";
            writeFile(dir.filePath("s" + QString::number(i) + ".cns"), states.at(i));
        }
        QByteArray air;
        for (const Action& action : actions) {
            if (!action.name.isEmpty())
                air += "; " + action.name.toUtf8() + "\r\n";
            air += "[Begin Action " + QByteArray::number(action.number) + "]\r\n";
            for (int j = 0; j < action.frames; ++j)
                air += QByteArray::number(action.number) + "," + QByteArray::number(j) + ", 0,0, 5\r\n";
            air += "\r\n";
        }
        writeFile(dir.filePath("c.air"), air);
        writeFile(dir.filePath("c.def"), def);
        project = std::make_unique<QProject>(0, false);
        project->open(dir.filePath("c.def"), 0, false, false);
        spritetest::addPalettes(project->sprites, 1);
        for (const Action& action : actions) {
            for (int j = 0; j < action.frames; ++j)
                spritetest::addSprite(project->sprites, quint16(action.number), quint16(j),
                                      spritetest::patternImage(8 + j, 8, action.number + j), 0, 4, 8);
        }
    }

    QTemporaryDir dir;
    std::unique_ptr<QProject> project;
};

// The widgets with tab focus reached from `first` along the focus chain, up to `count` of them.
inline QStringList tabChain(QWidget* first, int count)
{
    QStringList order;
    QWidget* w = first;
    for (int i = 0; w && i < 200 && order.size() < count; ++i, w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && !w->objectName().isEmpty() && !w->objectName().startsWith("qt_"))
            order << w->objectName();
    }
    return order;
}

// One widget of a form: its class and the properties given; "items" lists a
// combo box's texts.
inline void checkFormWidget(QWidget* dialog, const QString& name, const QString& className,
                            const QVariantMap& properties)
{
    QObject* object = dialog->findChild<QObject*>(name);
    QVERIFY2(object, qPrintable(name));
    QCOMPARE(QString::fromLatin1(object->metaObject()->className()), className);
    for (auto it = properties.begin(); it != properties.end(); ++it) {
        if (it.key() == QLatin1String("items")) {
            auto* box = qobject_cast<QComboBox*>(object);
            QVERIFY(box);
            QStringList items;
            for (int i = 0; i < box->count(); ++i)
                items << box->itemText(i);
            QCOMPARE(items, it.value().toStringList());
            continue;
        }
        const QVariant actual = object->property(it.key().toLatin1().constData());
        QVERIFY2(actual.isValid(), qPrintable(name + "." + it.key()));
        // Enumerations and flags are given as their numbers.
        const bool number = it.value().typeId() == QMetaType::Int && actual.toInt() == it.value().toInt();
        QVERIFY2(actual == it.value() || actual.toString() == it.value().toString() || number,
                 qPrintable(QStringLiteral("%1.%2 is %3, not %4")
                                .arg(name, it.key(), actual.toString(), it.value().toString())));
    }
}

} // namespace wizardtest

// Table rows of a form check.
#define FORM_ROW(name, cls, ...) QTest::newRow(name) << QStringLiteral(name) << QStringLiteral(cls) << QVariantMap(__VA_ARGS__)
