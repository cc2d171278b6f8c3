#pragma once
// Style sheets: sub-folders of "styles" beside the executable, each holding
// a "Stylesheet.css" and the images it names. Applying one sets it on the
// whole application with its image references made absolute.

#include <QString>
#include <QStringList>

class QStyleSheets
{
public:
    explicit QStyleSheets(const QString& folder);
    ~QStyleSheets();

    // The process-wide manager, set by the main window when it creates it.
    static QStyleSheets* instance();
    static void setInstance(QStyleSheets* manager);

    // Re-lists the sheets; the current name stays.
    void reload();
    int count() const { return m_names.size(); }
    QString name(int i) const { return m_names.at(i); }
    QString current() const { return m_current; }
    // Applying the current name again reads nothing; an unknown name empties
    // the current name and keeps the application's sheet.
    void apply(const QString& name);

    // The sheet text as it is set: "[n]" markers lose their brackets and every
    // "url(" reference is quoted and made absolute under the folder.
    static QString prepare(const QString& text, const QString& folder);

private:
    QString m_folder;
    QStringList m_names;
    QString m_current;
};
