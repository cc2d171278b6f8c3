/*
 * Answers prompts from queues and logs each one in calls. Each method first appends its record,
 * then takes the front of its queue, or falls back to a cancel-like answer when that queue is
 * empty. Some queues serve several methods, so a test must fill them in the order the prompts will
 * come.
 */
#include "tests/support/scriptedprompt.h"

ScriptedPrompt::ScriptedPrompt() : m_previous(QPrompt::handler()) { QPrompt::setHandler(this); }

// Prompts nest: a test's local prompt hands the answers back to the one
// that was installed before it (a window fixture's, say).
ScriptedPrompt::~ScriptedPrompt()
{
    // If a later prompt is still installed, it is left in place.
    if (QPrompt::handler() == this)
        QPrompt::setHandler(m_previous);
}

QStringList ScriptedPrompt::kinds() const
{
    QStringList out;
    for (const PromptCall& c : calls)
        out << c.kind;
    return out;
}

QMessageBox::StandardButton ScriptedPrompt::message(Kind kind, QWidget* parent, const QString& title, const QString& text,
                                                    QMessageBox::StandardButtons allowed,
                                                    QMessageBox::StandardButton defaultButton)
{
    // The kind is used as the index, so the order here must match the values of Kind.
    static const char* names[] = {"information", "question", "warning", "critical"};
    calls.append({QString::fromLatin1(names[kind]), title, text, QString(), defaultButton, parent});
    // A queued button is returned as it is, without a check against the allowed ones.
    if (!buttons.isEmpty())
        return buttons.dequeue();
    // Cancel comes before No: a Yes/No/Cancel question gets Cancel, a Yes/No one gets No, and a
    // plain notice gets Ok.
    if (allowed & QMessageBox::Cancel)
        return QMessageBox::Cancel;
    if (allowed & QMessageBox::No)
        return QMessageBox::No;
    return QMessageBox::Ok;
}

QString ScriptedPrompt::openFileName(QWidget*, const QString& caption, const QString& dir, const QString& filter,
                                     QString*)
{
    calls.append({QStringLiteral("open"), caption, filter, dir});
    // Open, save and folder dialogs all draw on this one queue.
    return fileNames.isEmpty() ? QString() : fileNames.dequeue();
}

QStringList ScriptedPrompt::openFileNames(QWidget*, const QString& caption, const QString& dir,
                                          const QString& filter, QString*)
{
    calls.append({QStringLiteral("opens"), caption, filter, dir});
    return fileLists.isEmpty() ? QStringList() : fileLists.dequeue();
}

QString ScriptedPrompt::saveFileName(QWidget*, const QString& caption, const QString& dir, const QString& filter,
                                     QString*)
{
    calls.append({QStringLiteral("save"), caption, filter, dir});
    return fileNames.isEmpty() ? QString() : fileNames.dequeue();
}

QString ScriptedPrompt::existingDirectory(QWidget*, const QString& caption, const QString& dir)
{
    calls.append({QStringLiteral("dir"), caption, QString(), dir});
    return fileNames.isEmpty() ? QString() : fileNames.dequeue();
}

QString ScriptedPrompt::text(QWidget*, const QString& title, const QString& label, const QString&, bool* ok)
{
    calls.append({QStringLiteral("text"), title, label});
    // The queue decides, not the text: a queued empty string counts as accepted, with ok set to
    // true.
    const bool answered = !texts.isEmpty();
    if (ok)
        *ok = answered;
    return answered ? texts.dequeue() : QString();
}

QString ScriptedPrompt::item(QWidget*, const QString& title, const QString& label, const QStringList&, int, bool,
                             bool* ok)
{
    calls.append({QStringLiteral("item"), title, label});
    const bool answered = !texts.isEmpty();
    if (ok)
        *ok = answered;
    return answered ? texts.dequeue() : QString();
}

int ScriptedPrompt::integer(QWidget*, const QString& title, const QString& label, int value, int, int, int,
                            bool* ok)
{
    calls.append({QStringLiteral("int"), title, label});
    const bool answered = !ints.isEmpty();
    if (ok)
        *ok = answered;
    // Without an answer the caller gets its own start value back, with ok set to false.
    return answered ? ints.dequeue() : value;
}

QColor ScriptedPrompt::color(const QColor& initial, QWidget*, const QString& title, bool showAlpha)
{
    // Opaque red with the alpha channel offered is logged as "#ffff0000 alpha".
    calls.append({QStringLiteral("color"), title,
                  initial.name(QColor::HexArgb) + (showAlpha ? QStringLiteral(" alpha") : QString())});
    // The default QColor is invalid, which is also what a cancelled QColorDialog returns.
    return colors.isEmpty() ? QColor() : colors.dequeue();
}

int ScriptedPrompt::exec(QDialog* dialog)
{
    calls.append({QStringLiteral("exec"), dialog->objectName(), dialog->windowTitle()});
    if (dialogs.isEmpty())
        return QDialog::Rejected;
    // The entry leaves the queue before it runs, so a dialog opened from within it takes the next
    // one.
    return dialogs.dequeue()(dialog);
}
