// Loading a damaged or hostile "config.xml" must end with defaults or the
// file's values, never a crash; the parse-error box is answered silently.
#include "core/base/qmugenmodel.h"
#include "core/base/qprompt.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

namespace {

// Answers each prompt at once without opening a window, so a run never waits for a user. Pickers
// and text prompts give an empty value, `integer` and `color` hand back an argument, and the
// output pointers are left unwritten.
class SilentPrompt : public QPromptHandler
{
public:
    QMessageBox::StandardButton message(Kind, QWidget*, const QString&, const QString&, QMessageBox::StandardButtons,
                                        QMessageBox::StandardButton) override
    {
        return QMessageBox::Ok;
    }
    QString openFileName(QWidget*, const QString&, const QString&, const QString&, QString*) override { return {}; }
    QStringList openFileNames(QWidget*, const QString&, const QString&, const QString&, QString*) override
    {
        return {};
    }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&, QString*) override { return {}; }
    QString existingDirectory(QWidget*, const QString&, const QString&) override { return {}; }
    QString text(QWidget*, const QString&, const QString&, const QString&, bool*) override { return {}; }
    QString item(QWidget*, const QString&, const QString&, const QStringList&, int, bool, bool*) override
    {
        return {};
    }
    int integer(QWidget*, const QString&, const QString&, int v, int, int, int, bool*) override { return v; }
    QColor color(const QColor& c, QWidget*, const QString&, bool) override { return c; }
    int exec(QDialog*) override { return 0; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Static because the handler is registered by address and must outlive the call; the folder is
    // likewise shared by successive inputs.
    static SilentPrompt prompt;
    static QTemporaryDir dir;
    QPrompt::setHandler(&prompt);
    const QString path = dir.filePath(QStringLiteral("config.xml"));
    {
        // The enclosing block closes the file, and so flushes it, before load() opens the same
        // path. WriteOnly truncates, which removes what save() left there for the previous input.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            std::abort();
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    QMugenModel model;
    // The result is not checked: a refused file is a valid outcome, and the model must still save
    // and load again afterwards.
    model.load(path);
    if (model.rowCount() > QMugenModel::MaxLoadedInstallations)
        std::abort();
    // whatever was read must write out and read back the same way
    if (!model.save(path))
        std::abort();
    QMugenModel back;
    // Equal key lists mean that each value() lookup below finds an entry instead of a default.
    if (!back.load(path) || back.config.keys() != model.config.keys())
        std::abort();
    // Values are compared as strings because a type may change on the way through the file: a
    // number 5 that returns as the text "5" is equal.
    for (auto it = model.config.cbegin(); it != model.config.cend(); ++it)
        if (back.config.value(it.key()).toString() != it.value().toString())
            std::abort();
    return 0;
}
