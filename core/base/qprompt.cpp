/*
 * Sends each prompt of the static front door to one current handler: the installed one, or a
 * built-in one that opens Qt's dialogs. The four message boxes share a single handler method and
 * differ only in the kind passed along, while the other prompts have a handler method each.
 * Arguments and results pass through unchanged, so what a caller gets back is whatever the handler
 * answered. The handler pointer is the only state that changes.
 */
#include "core/base/qprompt.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>

namespace {

// Holds no data of its own, so one shared object serves every call. Each method blocks until the
// user has closed the dialog.
class WidgetPromptHandler : public QPromptHandler
{
public:
    QMessageBox::StandardButton message(Kind kind, QWidget* parent, const QString& title, const QString& text,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override
    {
        switch (kind) {
        case Information: return QMessageBox::information(parent, title, text, buttons, defaultButton);
        case Question: return QMessageBox::question(parent, title, text, buttons, defaultButton);
        case Warning: return QMessageBox::warning(parent, title, text, buttons, defaultButton);
        // Leaves the switch for the return below it, so every path through the method returns a
        // button.
        case Critical: break;
        }
        return QMessageBox::critical(parent, title, text, buttons, defaultButton);
    }
    QString openFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                         QString* selectedFilter) override
    {
        // Qt returns a null string when the user cancels, so callers test the result with isEmpty.
        // The same holds for the save and directory dialogs; the multi-file one returns an empty
        // list.
        return QFileDialog::getOpenFileName(parent, caption, dir, filter, selectedFilter);
    }
    QStringList openFileNames(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                              QString* selectedFilter) override
    {
        return QFileDialog::getOpenFileNames(parent, caption, dir, filter, selectedFilter);
    }
    QString saveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                         QString* selectedFilter) override
    {
        return QFileDialog::getSaveFileName(parent, caption, dir, filter, selectedFilter);
    }
    QString existingDirectory(QWidget* parent, const QString& caption, const QString& dir) override
    {
        return QFileDialog::getExistingDirectory(parent, caption, dir);
    }
    QString text(QWidget* parent, const QString& title, const QString& label, const QString& value,
                 bool* ok) override
    {
        // An empty result can mean a cancelled box or an empty entry confirmed with OK; only ok
        // tells them apart.
        return QInputDialog::getText(parent, title, label, QLineEdit::Normal, value, ok);
    }
    QString item(QWidget* parent, const QString& title, const QString& label, const QStringList& items,
                 int current, bool editable, bool* ok) override
    {
        return QInputDialog::getItem(parent, title, label, items, current, editable, ok);
    }
    int integer(QWidget* parent, const QString& title, const QString& label, int value, int min, int max,
                int step, bool* ok) override
    {
        return QInputDialog::getInt(parent, title, label, value, min, max, step, ok);
    }
    QColor color(const QColor& initial, QWidget* parent, const QString& title, bool showAlpha) override
    {
        // Cancelling gives an invalid QColor, to be tested with isValid. Without showAlpha the
        // option set is empty.
        return QColorDialog::getColor(initial, parent, title,
                                      showAlpha ? QColorDialog::ShowAlphaChannel : QColorDialog::ColorDialogOptions());
    }
    // Being virtual, this lets another handler return a result code without the dialog ever
    // opening.
    int exec(QDialog* dialog) override { return dialog->exec(); }
};

// A static object, so prompts work without any setup and handler() has something to fall back on.
WidgetPromptHandler g_widgetHandler;
QPromptHandler* g_handler = nullptr;

} // namespace

// Only the pointer is kept. Whoever installs a handler has to install another or nullptr before
// destroying it.
void QPrompt::setHandler(QPromptHandler* handler) { g_handler = handler; }
// Looked up anew for each prompt, so a switch takes effect from the next call on. Never returns
// null.
QPromptHandler* QPrompt::handler() { return g_handler ? g_handler : &g_widgetHandler; }

QMessageBox::StandardButton QPrompt::information(QWidget* p, const QString& t, const QString& x,
                                                 QMessageBox::StandardButtons b, QMessageBox::StandardButton d)
{
    return handler()->message(QPromptHandler::Information, p, t, x, b, d);
}
QMessageBox::StandardButton QPrompt::question(QWidget* p, const QString& t, const QString& x,
                                              QMessageBox::StandardButtons b, QMessageBox::StandardButton d)
{
    return handler()->message(QPromptHandler::Question, p, t, x, b, d);
}
QMessageBox::StandardButton QPrompt::warning(QWidget* p, const QString& t, const QString& x,
                                             QMessageBox::StandardButtons b, QMessageBox::StandardButton d)
{
    return handler()->message(QPromptHandler::Warning, p, t, x, b, d);
}
QMessageBox::StandardButton QPrompt::critical(QWidget* p, const QString& t, const QString& x,
                                              QMessageBox::StandardButtons b, QMessageBox::StandardButton d)
{
    return handler()->message(QPromptHandler::Critical, p, t, x, b, d);
}
void QPrompt::xmlProblem(const QString& problem)
{
    // Goes through critical, so an installed handler receives it as an ordinary Critical message.
    // activeWindow is null while no window of the program has the focus, and the box then has no
    // parent.
    critical(QApplication::activeWindow(), QStringLiteral("XML"), problem, QMessageBox::Ok, QMessageBox::Ok);
}
QString QPrompt::getOpenFileName(QWidget* p, const QString& c, const QString& d, const QString& f, QString* s)
{
    // The filter pointer is handed on as given and is null by default, so a handler has to check
    // it before writing through it.
    return handler()->openFileName(p, c, d, f, s);
}
QStringList QPrompt::getOpenFileNames(QWidget* p, const QString& c, const QString& d, const QString& f, QString* s)
{
    return handler()->openFileNames(p, c, d, f, s);
}
QString QPrompt::getSaveFileName(QWidget* p, const QString& c, const QString& d, const QString& f, QString* s)
{
    return handler()->saveFileName(p, c, d, f, s);
}
QString QPrompt::getExistingDirectory(QWidget* p, const QString& c, const QString& d)
{
    return handler()->existingDirectory(p, c, d);
}
QString QPrompt::getText(QWidget* p, const QString& t, const QString& l, const QString& v, bool* ok)
{
    // ok may be null here as well, and the same goes for getItem and getInt below.
    return handler()->text(p, t, l, v, ok);
}
QString QPrompt::getItem(QWidget* p, const QString& t, const QString& l, const QStringList& items, int current,
                         bool editable, bool* ok)
{
    return handler()->item(p, t, l, items, current, editable, ok);
}
int QPrompt::getInt(QWidget* p, const QString& t, const QString& l, int v, int min, int max, int step, bool* ok)
{
    return handler()->integer(p, t, l, v, min, max, step, ok);
}
QColor QPrompt::getColor(const QColor& initial, QWidget* p, const QString& t, bool showAlpha)
{
    return handler()->color(initial, p, t, showAlpha);
}
// Calling exec on a dialog directly would bypass the installed handler and open a real window.
int QPrompt::exec(QDialog* dialog) { return handler()->exec(dialog); }
