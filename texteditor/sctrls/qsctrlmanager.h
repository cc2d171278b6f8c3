#pragma once
// The state-controller templates: one plain-text file per template, named
// after it with the suffix ".sctrl", in one folder. Lists their names for the
// text workspace's list view and reads a template's text with its encoding
// guessed. Creating, editing and deleting templates is the workspace's job;
// it calls reload afterwards.

#include <QAbstractListModel>
#include <QStringList>

class QSCtrlManager : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit QSCtrlManager(const QString& folder);
    ~QSCtrlManager() override;

    // The process-wide templates, set by the main window when it creates them.
    static QSCtrlManager* instance();
    static void setInstance(QSCtrlManager* manager);

    void reload();
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // The whole text; empty for an invalid index or a file that cannot be read.
    // codepage is the fallback of the encoding guess ("default_codepage").
    // refusal, when given, receives why the template file was refused before it was read.
    QString text(const QModelIndex& index, int codepage, QString* refusal = nullptr) const;

    QString folder;
    QStringList names;
};
