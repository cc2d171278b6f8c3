/*
 * Splits prompting into an interface that answers and a static class that callers use. Each static
 * call is passed to the handler that is current at that moment, so replacing the handler redirects
 * the prompts without touching any caller. The default arguments live only on the static side: a
 * handler receives every argument filled in, including null pointers where the caller left out an
 * output.
 */
#pragma once
// Every message box, question, input box, file dialog and modal dialog of the
// editor goes through QPrompt, so tests can answer them without a window.
// The default handler shows Qt's own dialogs.

#include <QColor>
#include <QMessageBox>
#include <QString>
#include <QStringList>

// Only pointers to these two are used here, so the declarations are enough.
class QDialog;
class QWidget;

// Everything but the destructor is pure virtual, so a handler has to answer each sort of prompt
// before it can be created.
class QPromptHandler
{
public:
    // Tells message() which of the four boxes was asked for, so that one override can treat them
    // alike or apart.
    enum Kind { Information, Question, Warning, Critical };

    // Lets an owner delete a handler through this type; QPrompt itself does not delete one.
    virtual ~QPromptHandler() = default;

    // Returns the button chosen. defaultButton may be NoButton, in which case Qt's boxes pick a
    // default themselves.
    virtual QMessageBox::StandardButton message(Kind kind, QWidget* parent, const QString& title,
                                                const QString& text, QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton) = 0;
    // selectedFilter is both input and output in Qt's dialogs: the filter preselected on opening,
    // then the one in use on closing. It may be null, here and in the two file methods below.
    virtual QString openFileName(QWidget* parent, const QString& caption, const QString& dir,
                                 const QString& filter, QString* selectedFilter) = 0;
    virtual QStringList openFileNames(QWidget* parent, const QString& caption, const QString& dir,
                                      const QString& filter, QString* selectedFilter) = 0;
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                 const QString& filter, QString* selectedFilter) = 0;
    virtual QString existingDirectory(QWidget* parent, const QString& caption, const QString& dir) = 0;
    // ok, when not null, receives whether the user confirmed. An override should set it, since
    // callers may have no other way to see a cancellation.
    virtual QString text(QWidget* parent, const QString& title, const QString& label,
                         const QString& value, bool* ok) = 0;
    // current is an index into items, not a text.
    virtual QString item(QWidget* parent, const QString& title, const QString& label,
                         const QStringList& items, int current, bool editable, bool* ok) = 0;
    virtual int integer(QWidget* parent, const QString& title, const QString& label, int value,
                        int min, int max, int step, bool* ok) = 0;
    // showAlpha: the dialog offers the alpha channel too.
    virtual QColor color(const QColor& initial, QWidget* parent, const QString& title, bool showAlpha) = 0;
    // Runs a modal dialog; returns what QDialog::exec would.
    virtual int exec(QDialog* dialog) = 0;
};

// Static front door used by the whole program.
class QPrompt
{
public:
    // Installs a handler (not owned); nullptr restores Qt's dialogs.
    static void setHandler(QPromptHandler* handler);
    // The installed handler, or the built-in one when none is set, so the result can be used
    // without a null check.
    static QPromptHandler* handler();

    static QMessageBox::StandardButton information(QWidget* parent, const QString& title, const QString& text,
            QMessageBox::StandardButtons buttons = QMessageBox::Ok,
            QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    // The only box offering Yes and No unless told otherwise; the other three default to a single
    // Ok.
    static QMessageBox::StandardButton question(QWidget* parent, const QString& title, const QString& text,
            QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No,
            QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static QMessageBox::StandardButton warning(QWidget* parent, const QString& title, const QString& text,
            QMessageBox::StandardButtons buttons = QMessageBox::Ok,
            QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static QMessageBox::StandardButton critical(QWidget* parent, const QString& title, const QString& text,
            QMessageBox::StandardButtons buttons = QMessageBox::Ok,
            QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    // The box that tells a problem of one of the editor's own XML files:
    // critical, titled "XML", over the active window.
    static void xmlProblem(const QString& problem);

    // The file and directory prompts can be called with no arguments at all, unlike the input
    // boxes, which require parent, title and label.
    static QString getOpenFileName(QWidget* parent = nullptr, const QString& caption = QString(),
                                   const QString& dir = QString(), const QString& filter = QString(),
                                   QString* selectedFilter = nullptr);
    static QStringList getOpenFileNames(QWidget* parent = nullptr, const QString& caption = QString(),
                                        const QString& dir = QString(), const QString& filter = QString(),
                                        QString* selectedFilter = nullptr);
    static QString getSaveFileName(QWidget* parent = nullptr, const QString& caption = QString(),
                                   const QString& dir = QString(), const QString& filter = QString(),
                                   QString* selectedFilter = nullptr);
    // Takes no filter, since it picks a folder rather than files.
    static QString getExistingDirectory(QWidget* parent = nullptr, const QString& caption = QString(),
                                        const QString& dir = QString());
    static QString getText(QWidget* parent, const QString& title, const QString& label,
                           const QString& value = QString(), bool* ok = nullptr);
    // editable is true by default, so the answer may be a text that is not in items. Pass false to
    // hold the user to the list.
    static QString getItem(QWidget* parent, const QString& title, const QString& label,
                           const QStringList& items, int current = 0, bool editable = true, bool* ok = nullptr);
    // The default range runs evenly to both sides of zero; its lower end is one above the smallest
    // 32-bit int, -2147483648.
    static int getInt(QWidget* parent, const QString& title, const QString& label, int value = 0,
                      int min = -2147483647, int max = 2147483647, int step = 1, bool* ok = nullptr);
    // With Qt's dialog a cancelled choice comes back as an invalid colour, not as initial.
    static QColor getColor(const QColor& initial = Qt::white, QWidget* parent = nullptr,
                           const QString& title = QString(), bool showAlpha = false);
    // The result is the dialog's code, such as QDialog::Accepted or QDialog::Rejected. The dialog
    // remains the caller's to destroy.
    static int exec(QDialog* dialog);
};
