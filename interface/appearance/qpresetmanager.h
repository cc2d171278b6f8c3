#pragma once
// Interface presets: XML files in "presets" beside the executable that give
// the style sheet, icon set and colour set to use unless the user chose
// others, the side panels' metrics, the toolbars' buttons and where each
// panel control stands. Sizes are written for 96 dots per inch.

#include <QString>
#include <QStringList>

#include <functional>

// The three names a preset gives its interface.
struct PresetChoices
{
    QString iconset;
    QString stylesheet;
    QString colorset;
};

class QPresetManager
{
public:
    // appFolder: the application folder; the presets are in its "presets" folder.
    explicit QPresetManager(const QString& appFolder);
    ~QPresetManager();

    // The process-wide manager, set by the main window when it creates it.
    static QPresetManager* instance();
    static void setInstance(QPresetManager* manager);

    void reload();
    int count() const { return m_names.size(); }
    QString name(int i) const { return m_names.at(i); }
    // A size for 96 dots per inch in pixels at the dpi of the last apply.
    int scaled(int n) const { return n * m_dpi / 96; }
    int dpi() const { return m_dpi; }

    // The dots per inch a preset is scaled for. Qt's own high-dpi scaling
    // already maps logical pixels to the screen, so the default is 96.
    void setDpiSource(std::function<int()> source);
    // Loads a colour set by name; the colour-set manager installs itself here.
    void setColorsetLoader(std::function<void(const QString&)> loader);

    // The icon set, style sheet and colour set the preset names, "Classic" for
    // any it leaves out; false, leaving choices alone, when the preset file is
    // missing, unreadable or no preset.
    bool readChoices(const QString& name, PresetChoices& choices) const;

    // iconset, stylesheet, colorset: when not empty, used instead of the preset's own.
    void apply(const QString& name, const QString& iconset, const QString& stylesheet, const QString& colorset);

private:
    QString m_folder;
    QStringList m_names;
    int m_dpi = 96;
    std::function<int()> m_dpiSource;
    std::function<void(const QString&)> m_colorsetLoader;
};
