#pragma once
// A prompt handler for tests: every call is recorded, and answers come from
// queues the test fills beforehand. An unanswered call gets a neutral answer
// (Cancel/No, an empty name, a rejected dialog), so no test ever blocks.

#include "core/base/qprompt.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <QQueue>
#include <functional>

struct PromptCall
{
    QString kind;   // "information", "question", "warning", "critical", "open", "opens", "save",
                    // "dir", "text", "item", "int", "color", "exec"
    QString title;  // title or caption (for "exec": the dialog's object name)
    QString text;   // message text, label, filter, or ("color") the initial colour "#aarrggbb",
                    // followed by " alpha" when the alpha channel is offered
    QString dir = QString();  // the start folder of a file or folder dialog
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;  // of a message box
    QPointer<QWidget> parent = nullptr;  // the window a message box is shown over
};

class ScriptedPrompt : public QPromptHandler
{
public:
    // Installs itself as the prompt handler for its lifetime.
    ScriptedPrompt();
    ~ScriptedPrompt() override;

    QQueue<QMessageBox::StandardButton> buttons;
    QQueue<QString> fileNames;      // open, save and directory answers ("" = cancelled)
    QQueue<QStringList> fileLists;  // getOpenFileNames answers
    QQueue<QString> texts;          // getText and getItem answers (missing = cancelled)
    QQueue<int> ints;
    QQueue<QColor> colors;
    // Each exec() pops one; it may change the dialog's widgets and returns the result code.
    QQueue<std::function<int(QDialog*)>> dialogs;

    QList<PromptCall> calls;

    QStringList kinds() const;

    QMessageBox::StandardButton message(Kind kind, QWidget* parent, const QString& title, const QString& text,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override;
    QString openFileName(QWidget*, const QString& caption, const QString& dir, const QString& filter,
                         QString* selectedFilter) override;
    QStringList openFileNames(QWidget*, const QString& caption, const QString& dir, const QString& filter,
                              QString* selectedFilter) override;
    QString saveFileName(QWidget*, const QString& caption, const QString& dir, const QString& filter,
                         QString* selectedFilter) override;
    QString existingDirectory(QWidget*, const QString& caption, const QString& dir) override;
    QString text(QWidget*, const QString& title, const QString& label, const QString& value, bool* ok) override;
    QString item(QWidget*, const QString& title, const QString& label, const QStringList& items, int current,
                 bool editable, bool* ok) override;
    int integer(QWidget*, const QString& title, const QString& label, int value, int min, int max, int step,
                bool* ok) override;
    QColor color(const QColor& initial, QWidget*, const QString& title, bool showAlpha) override;
    int exec(QDialog* dialog) override;

private:
    QPromptHandler* m_previous;
};
