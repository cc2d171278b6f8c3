#pragma once
// The code snippets: one XML file per snippet (OBRSnippetML) in one folder,
// holding a piece of code and the named fields of that code. Lists the files
// for the text toolbar's snippet box, runs a snippet by asking for its fields
// in an input dialog and putting the value in place of each field mark ("@"
// and the field's name), and writes a snippet's translatable texts as a Qt
// translation source. Snippet texts are translated in the context
// "QSnippetManager" with the snippet's name as disambiguation.

#include <QAbstractListModel>
#include <QString>
#include <QStringList>

class QDomElement;
class QWidget;

class QSnippetManager : public QAbstractListModel
{
    Q_OBJECT

public:
    // parent: the parent widget of the input dialogs (not the manager's parent object).
    QSnippetManager(QWidget* parent, const QString& folder);
    ~QSnippetManager() override;

    // The process-wide manager, set by the main window when it creates it.
    static QSnippetManager* instance();
    static void setInstance(QSnippetManager* manager);

    // Reads the folder's list of files again; views see a model reset.
    void reload();
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // The filled-in code of the snippet at the row; empty when the row or its
    // file is missing, the text is not a snippet or the user cancels.
    QString run(int row);
    // The same for a snippet given as text; name is the dialog's title and
    // the disambiguation of the snippet's translations.
    QString runXml(const QString& xml, const QString& name);
    // The TS 2.0 translation source of the snippet's name, field titles and
    // list value titles.
    static QString makeTs(const QString& xml, const QString& name);

    // The code of a code element: the first and the last line dropped when
    // blank, every line trimmed, each followed by a line feed.
    static QString codeLines(const QDomElement& code);
    // The text with "&", "<" and ">" (and in an attribute value '"') as entities.
    static QString xmlEscaped(QString text, bool attribute);

    // The snippet of a row is the file names[row] + ".xml" in the folder.
    QStringList names;

private:
    QString folder;
    QWidget* dialogParent;
};
