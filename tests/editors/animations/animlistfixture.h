#pragma once
// Shared by the tests of the animation list, files, find and import: an AIR
// text written into the test's folder and loaded as the current project's
// animations, shown in the animation editor.

#include "interface/qinterface.h"
#include "project/qproject.h"
#include "editors/animations/editor/qanimationseditor.h"
#include "media/animations/qanimations.h"
#include "tests/editors/animations/animeditorharness.h"
#include "tests/media/animtestsupport.h"
#include "tests/support/fixturefiles.h"

#include <QStringList>

namespace animeditortest {

inline QString writeAir(const Window& fixture, const QString& name, const QByteArray& text)
{
    const QString path = fixture.folder->file(name);
    writeFile(path, text);
    return path;
}

// The text loaded into the current project and shown, action 0 current.
inline QAnimations& showAir(const Window& fixture, const QByteArray& text, const QString& name = "fixture.air")
{
    QAnimations& animations = controller()->project()->animations;
    if (!animations.load(writeAir(fixture, name, text), 0, false))
        qWarning("fixture not loaded");
    controller()->setCurrentEditor(MainEditor::Animations);
    editor()->activate(true);
    select(0, 0);
    return animations;
}

// Triggers an action of the editor, which must be enabled.
inline void trigger(const char* key)
{
    QAction2* entry = action(key);
    QVERIFY2(entry && entry->isEnabled(), key);
    entry->trigger();
}

// "number name" of every animation, in list order.
inline QStringList numbersAndNames(const QAnimations& animations)
{
    QStringList out;
    for (int i = 0; i < animations.count(); ++i)
        out << QStringLiteral("%1 %2").arg(animations.actionInfo(i).number).arg(animations.actionInfo(i).name);
    return out;
}

// One frame's values and its four box lists, as a dump to compare.
inline QString frameAndBoxes(QAnimations& animations, int i, int j)
{
    QString out = animtest::frameDump(animations.frame(i, j));
    for (int kind = 0; kind < 4; ++kind) {
        const QList<QRect>* boxes = animations.clsnList(i, j, kind);
        out += QLatin1Char(' ') + (boxes ? animtest::boxesDump(*boxes) : QStringLiteral("<none>"));
    }
    return out;
}

// Every frame of an animation, dumped so.
inline QStringList framesAndBoxes(QAnimations& animations, int i)
{
    QStringList out;
    for (int j = 0; j < animations.frameCount(i); ++j)
        out << frameAndBoxes(animations, i, j);
    return out;
}

}  // namespace animeditortest
