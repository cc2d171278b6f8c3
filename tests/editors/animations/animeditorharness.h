#pragma once
// Shared by the animation editor's tests: the main window in a temporary
// application folder, the editor, its canvas, and its panel controls and
// actions by name.

#include "interface/actions/qaction2.h"
#include "interface/qinterface.h"
#include "app/mainwindow.h"
#include "editors/animations/editor/qanimationseditor.h"
#include "editors/sprites/workspace/qanimspriteworkspace.h"
#include "media/render/qsprrender.h"
#include "tests/support/testdata.h"
#include "tests/support/windowfixture.h"

#include <QAbstractSlider>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <functional>
#include <memory>

namespace animeditortest {

// The window fixture with the init/cleanup pair these tests call.
struct Window : WindowFixture
{
    void init() { folder = std::make_unique<TempAppFolder>(); }
    void cleanup() { reset(); }
};

inline QInterface* controller()
{
    return QInterface::instance();
}

inline QAnimationsEditor* editor()
{
    return qobject_cast<QAnimationsEditor*>(controller()->editor(MainEditor::Animations));
}

inline QAnimSpriteWorkspace* workspace()
{
    return qobject_cast<QAnimSpriteWorkspace*>(controller()->workspace(Workspace::Canvas));
}

inline QSprRender* view()
{
    return workspace()->renderer();
}

inline QWidget* control(const char* name)
{
    return controller()->controlWidget(QLatin1String(name), 0);
}

template <typename T>
T* widget(const char* name)
{
    T* w = qobject_cast<T*>(control(name));
    if (!w)
        qWarning("no control %s", name);
    return w;
}

inline QString labelText(const char* name)
{
    QLabel* label = widget<QLabel>(name);
    return label ? label->text() : QStringLiteral("<none>");
}

inline QAction2* action(const char* key)
{
    return controller()->actions()->find(QLatin1String(key));
}

// Selects through the scroll bars, as the user does.
inline void select(int index, int frame)
{
    widget<QAbstractSlider>("air_sel")->setValue(index);
    widget<QAbstractSlider>("air_frame_sel")->setValue(frame);
}

// A scripted answer to the "Add animation" dialog: OK with these values.
inline std::function<int(QDialog*)> acceptAddAnim(const QString& name, int number, int time)
{
    return [=](QDialog* dialog) {
        dialog->findChild<QLineEdit*>("name")->setText(name);
        dialog->findChild<QSpinBox*>("number")->setValue(number);
        dialog->findChild<QSpinBox*>("time")->setValue(time);
        return int(QDialog::Accepted);
    };
}

}  // namespace animeditortest
