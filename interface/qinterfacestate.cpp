// The interface state kept in the configuration between runs: window place,
// panels, dock, toolbars, key sequences, history and the four tool windows.

#include "core/base/frameanchor.h"
#include "core/base/helpers.h"
#include "core/base/qappfolder.h"
#include "core/base/qmugenmodel.h"
#include "core/base/qprompt.h"
#include "core/base/screenplace.h"
#include "interface/actions/qaction2.h"
#include "interface/qinterface.h"
#include "interface/toolbars/toolbarholder.h"

#include <QDockWidget>
#include <QEvent>
#include <QMainWindow>
#include <QMetaObject>
#include <QToolBar>
#include <QWidget>

namespace {
// Gives a reference into the configuration, so a caller can read a setting or assign to it in the
// same way. Without a configuration it refers to one shared dummy value, and whatever is assigned
// there is lost.
QVariant& setting(const char* key)
{
    static QVariant none;
    QMugenModel* config = QMugenModel::instance();
    if (!config) {
        // Emptied on each call, or a value assigned through an earlier reference would be read
        // back under another key.
        none = QVariant();
        return none;
    }
    return config->value(QLatin1String(key));
}

void setChecked(QAction* action, const char* key)
{
    if (action)
        action->setChecked(setting(key).toBool());
}

bool isChecked(QAction* action)
{
    return action && action->isChecked();
}

// These are parts of configuration keys: "issues" yields show_issues, issues_x and issues_y. The
// order must match the windows arrays in saveWindowsState() and restoreWindowsState(), which are
// walked with the same index.
const char* const ToolWindowNames[] = {"issues", "find_multi", "clipboard", "calculator"};

const Qt::WindowStates Enlarged = Qt::WindowMaximized | Qt::WindowFullScreen;

// The window's place as stored: the frame's top-left corner (what move()
// takes, so a title bar never lands above the screen) and the client size.
QRect storedPlace(const QWidget* window)
{
    return QRect(window->pos(), window->size());
}

}  // namespace

// Qt does not keep a maximized window's normal geometry on every
// platform, so the controller keeps it.
class NormalGeometry : public QObject
{
public:
    NormalGeometry(QWidget* window, QObject* parent) : QObject(parent), m_window(window)
    {
        window->installEventFilter(this);
        // Takes the present place at once, as no move or resize may follow. If the window is
        // already enlarged, the rectangle stays invalid, and saveState() tests for that.
        remember();
    }
    QRect rect() const { return m_rect; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
            remember();
        // The event is only observed; returning true would keep it from the window.
        return false;
    }

private:
    void remember()
    {
        // An enlarged window also sends moves and resizes; skipping them leaves the last normal
        // place in m_rect.
        if (!(m_window->windowState() & Enlarged))
            m_rect = storedPlace(m_window);
    }
    QWidget* m_window;
    QRect m_rect;
};

void QInterface::restoreState()
{
    const QString shortcuts = appFolder() + QStringLiteral("/shortcuts.xml");
    QString problem;
    if (keepUnreadableSettings(shortcuts, QStringLiteral("shortcuts"), &problem))
        m_actions.loadShortcuts(shortcuts);
    else
        QPrompt::xmlProblem(problem);

    const int height = setting("window_height").toInt();
    const int width = setting("window_width").toInt();
    const int top = setting("window_top").toInt();
    const int left = setting("window_left").toInt();
    // Settings never written read as 0, so a first run leaves the window's size and place alone.
    if (width >= 1 && height >= 1) {
        const QRect place = onScreen(QRect(left, top, width, height));
        m_window->resize(place.size());
        m_window->move(place.topLeft());
        new FrameAnchor(m_window, place.topLeft());
    }
    // Made after the move and before the window state is set, so the first rectangle it remembers
    // is the restored normal one. A second call keeps the existing keeper.
    if (!m_normalGeometry)
        m_normalGeometry = new NormalGeometry(m_window, this);
    // A window never comes back minimized; the geometry stays its normal one.
    const auto state = Qt::WindowStates(setting("window_state").toInt()) & Enlarged;
    // Only the maximized and full-screen bits pass: a stored 3 (minimized 1 + maximized 2) comes
    // back as 2.
    m_window->setWindowState(state);

    setChecked(m_actionsAction, "show_action_list");
    setChecked(m_leftPanelAction, "show_left_panel");
    setChecked(m_rightPanelAction, "show_right_panel");
    setChecked(m_organizerAction, "show_organizer");
    setChecked(m_findAction, "show_quicksearch");
    // Set directly as well, because setChecked() signals nothing when the action already has that
    // state.
    if (auto* quickFind = qobject_cast<QWidget*>(m_quickFind))
        quickFind->setVisible(isChecked(m_findAction));

    restoreWindowsState();

    if (m_actionDock) {
        m_actionDock->resize(setting("action_list_width").toInt(), 100);
        // Anything but a single dock area, such as the 0 of an unset value, becomes the right
        // side.
        int area = setting("action_list_area").toInt();
        if (area != Qt::LeftDockWidgetArea && area != Qt::RightDockWidgetArea && area != Qt::TopDockWidgetArea
            && area != Qt::BottomDockWidgetArea)
            area = Qt::RightDockWidgetArea;
        m_window->addDockWidget(Qt::DockWidgetArea(area), m_actionDock);
        // The dock follows its View toggle from the start.
        m_actionDock->setVisible(isChecked(m_actionsAction));
    }
}

void QInterface::saveState()
{
    if (m_history)
        QMetaObject::invokeMethod(m_history, "save");
    // Shortcuts have a file of their own, so they are written even when there is no configuration.
    m_actions.saveShortcuts(appFolder() + QStringLiteral("/shortcuts.xml"));

    if (!QMugenModel::instance())
        return;
    setting("show_quicksearch") = isChecked(m_findAction);
    setting("show_left_panel") = isChecked(m_leftPanelAction);
    setting("show_right_panel") = isChecked(m_rightPanelAction);

    // A maximized or full-screen window keeps the place it returns to.
    QRect geometry = storedPlace(m_window);
    if (m_window->windowState() & Enlarged) {
        // The keeper exists only once restoreState() has run; before that Qt's own normal geometry
        // has to do.
        geometry = m_normalGeometry ? m_normalGeometry->rect() : m_window->normalGeometry();
        if (!geometry.isValid())
            geometry = storedPlace(m_window);
    }
    setting("window_left") = geometry.left();
    setting("window_top") = geometry.top();
    setting("window_width") = geometry.width();
    setting("window_height") = geometry.height();
    setting("window_state") = int(m_window->windowState());

    QToolBar* mainBar = m_mainToolbar ? m_mainToolbar->toolBar() : nullptr;
    QToolBar* extraBar = m_extraToolbar ? m_extraToolbar->toolBar() : nullptr;
    if (mainBar && extraBar) {
        setting("main_toolbar") = uint(m_window->toolBarArea(mainBar));
        setting("extra_toolbar") = uint(m_window->toolBarArea(extraBar));
        const QRect main = mainBar->geometry();
        const QRect extra = extraBar->geometry();
        // The later bar is the one lower down or, at equal height, further right: with main at (0,
        // 0) and extra at left 200, top 0, extra comes after.
        const bool extraAfter =
            extra.top() > main.top() || (extra.top() == main.top() && extra.left() > main.left());
        setting("toolbar_first") = extraAfter;
        // A break is a property of the bar that follows it, so the later of the two is asked.
        setting("toolbar_break") = m_window->toolBarBreak(extraAfter ? extraBar : mainBar);
    }

    saveWindowsState();
}

// Stores which tool windows are open and where, and hides them as it goes. A second call in a row
// would therefore record them all as closed.
void QInterface::saveWindowsState()
{
    QObject* const windows[] = {m_issues, m_findMulti, m_clipboard, m_calculator};
    for (int i = 0; i < 4; ++i) {
        auto* window = qobject_cast<QWidget*>(windows[i]);
        const QString name = QLatin1String(ToolWindowNames[i]);
        QMugenModel* config = QMugenModel::instance();
        if (!config)
            return;
        const bool visible = window && window->isVisible();
        config->value(QStringLiteral("show_%1").arg(name)) = visible;
        // A closed window leaves its stored position untouched, so the last place it was seen at
        // survives.
        if (visible) {
            config->value(QStringLiteral("%1_x").arg(name)) = window->geometry().left();
            config->value(QStringLiteral("%1_y").arg(name)) = window->geometry().top();
            window->hide();
        }
    }
}

void QInterface::restoreWindowsState()
{
    QMugenModel* config = QMugenModel::instance();
    if (!config)
        return;
    QObject* const windows[] = {m_issues, m_findMulti, m_clipboard, m_calculator};
    for (int i = 0; i < 4; ++i) {
        auto* window = qobject_cast<QWidget*>(windows[i]);
        const QString name = QLatin1String(ToolWindowNames[i]);
        if (!window || !config->value(QStringLiteral("show_%1").arg(name)).toBool())
            continue;
        const int y = config->value(QStringLiteral("%1_y").arg(name)).toInt();
        const int x = config->value(QStringLiteral("%1_x").arg(name)).toInt();
        // Only the position is stored; the size comes from the window's own hint. Saving read
        // geometry(), which excludes the frame, so setGeometry() puts it back at the same spot.
        window->setGeometry(QRect(QPoint(x, y), window->sizeHint()));
        window->show();
    }
}
