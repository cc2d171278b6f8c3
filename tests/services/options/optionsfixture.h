/*
 * Builds a small but complete application folder on disk, then creates the managers that read it
 * and makes them reachable through their setInstance() functions. The constructor writes the files
 * first, installs the settings next and the managers after them, and ends by loading a colour set.
 * The destructor clears the instances in reverse order before the members are destroyed. As the
 * instances are shared by the whole process, two fixtures must not be alive at the same time.
 */
#pragma once
// An application folder with two languages, three presets, three icon sets,
// two style sheets and two colour sets, the managers over it and a store,
// each installed as the process-wide one for the fixture's lifetime.

#include "core/base/qmugenmodel.h"
#include "interface/appearance/qiconsetmanager.h"
#include "interface/appearance/qlanguagemanager.h"
#include "interface/appearance/qpresetmanager.h"
#include "interface/appearance/qstylesheets.h"
#include "tests/support/fixturefiles.h"
#include "tests/support/scriptedprompt.h"
#include "tests/support/testdata.h"
#include "syntax/colorsets/qcolorsetmanager.h"

#include <QDir>
#include <memory>

struct OptionsFixture
{
    // Declared first and so destroyed last: the folder outlasts the managers that were given paths
    // inside it.
    TempAppFolder folder;
    ScriptedPrompt prompt;
    QMugenModel config;
    // The managers are held by pointer so that the constructor can create them after their files
    // exist.
    std::unique_ptr<QLanguageManager> languages;
    std::unique_ptr<QPresetManager> presets;
    std::unique_ptr<QIconsetManager> iconsets;
    std::unique_ptr<QStyleSheets> styles;
    std::unique_ptr<QColorsetManager> colorsets;

    OptionsFixture()
    {
        writeFile(folder.file("languages/Deutsch/info.xml"),
                     "<language><name value=\"Deutsch\"/><author value=\"Anna\"/>"
                     "<contact value=\"anna@example.org\"/></language>");
        writeFile(folder.file("languages/English/info.xml"),
                     "<language><name value=\"English\"/><author value=\"Bob\"/>"
                     "<contact value=\"bob@example.org\"/></language>");
        // Classic names an icon set of its own; Plain leaves the style sheet out.
        writeFile(folder.file("presets/Classic.xml"),
                     "<preset iconset=\"X\" stylesheet=\"Classic\" colorset=\"Classic\"/>");
        writeFile(folder.file("presets/Plain.xml"), "<preset iconset=\"Y\" colorset=\"Dark\"/>");
        // Names sets that are not in the folder, for the case of a preset that refers to something
        // missing.
        writeFile(folder.file("presets/Unlisted.xml"),
                     "<preset iconset=\"Gone\" stylesheet=\"Gone\" colorset=\"Gone\"/>");
        // An icon set is just an empty folder here, as is a style sheet below; only the folder
        // names matter.
        for (const char* set : {"Classic", "X", "Y"})
            QDir().mkpath(folder.file(QStringLiteral("iconsets/%1").arg(QLatin1String(set))));
        for (const char* sheet : {"Blue", "Classic"})
            QDir().mkpath(folder.file(QStringLiteral("styles/%1").arg(QLatin1String(sheet))));
        writeFile(folder.file("colorsets/Classic.xml"), colorsetXml("0,0,255"));
        writeFile(folder.file("colorsets/Dark.xml"), colorsetXml("255,255,0"));

        // The settings are filled and installed before the first manager is created.
        config.setDefaults();
        QMugenModel::setInstance(&config);
        languages = std::make_unique<QLanguageManager>(folder.file("languages"));
        QLanguageManager::setInstance(languages.get());
        presets = std::make_unique<QPresetManager>(folder.path());
        QPresetManager::setInstance(presets.get());
        iconsets = std::make_unique<QIconsetManager>(folder.file("iconsets"));
        QIconsetManager::setInstance(iconsets.get());
        styles = std::make_unique<QStyleSheets>(folder.file("styles"));
        QStyleSheets::setInstance(styles.get());
        colorsets = std::make_unique<QColorsetManager>(folder.file("colorsets"));
        QColorsetManager::setInstance(colorsets.get());
        // Makes Classic the loaded set, so "number" starts out as 0,0,255; Dark would give
        // 255,255,0.
        colorsets->load("Classic");
    }
    ~OptionsFixture()
    {
        // This body runs before the members are destroyed, so no instance pointer is left on a
        // deleted manager.
        QColorsetManager::setInstance(nullptr);
        QStyleSheets::setInstance(nullptr);
        QIconsetManager::setInstance(nullptr);
        QPresetManager::setInstance(nullptr);
        QLanguageManager::setInstance(nullptr);
        QMugenModel::setInstance(nullptr);
    }

    // A set whose "number" has the colour given and whose other items are grey.
    static QByteArray colorsetXml(const char* number)
    {
        QByteArray xml = "<!DOCTYPE OBRColorsML><colors>";
        // Going through ItemCount and key() gives every item an entry, also when items are added
        // later.
        for (int i = 0; i < QColorsetManager::ItemCount; ++i) {
            const QByteArray key = QColorsetManager::key(i).toLatin1();
            // Only "block" is bold and nothing is italic, which gives a test one item whose style
            // differs from the rest.
            xml += "<color name=\"" + key + "\" value=\"" + (key == "number" ? QByteArray(number) : "128,128,128") +
                   "\" bold=\"" + (key == "block" ? "true" : "false") + "\" italic=\"false\"/>";
        }
        return xml + "</colors>";
    }
};
