#pragma once
// The outline of one text document, rebuilt from its whole text. Besides the
// tree the editors show, it answers the project model's questions about a
// definition file (which sections exist, the value of a key).

#include <QAbstractItemModel>
#include <QString>

class QSyntaxHierarchy : public QAbstractItemModel
{
    Q_OBJECT

public:
    explicit QSyntaxHierarchy(QObject* parent = nullptr);
    ~QSyntaxHierarchy() override;

    virtual void rebuild(const QString& text) = 0;
    // 1-based source line of an item; 0 for none.
    virtual int lineOf(const QModelIndex& index) const = 0;
    // The item covering a 0-based editor line.
    virtual QModelIndex indexAt(int line) const = 0;
    virtual bool sectionExists(const QString& name) const = 0;
    virtual QString findValue(const QString& section, const QString& key) const = 0;
    virtual void setViewMode(int mode);

    void setName(const QString& name);

    int viewMode = 0;
    QString name;

signals:
    void updated();
};
