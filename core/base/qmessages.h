#pragma once
// The list of problems and notes gathered while a project is read or worked
// on: errors, warnings and information lines, shown by any list view.
// A message about a place in a text file starts with "%1(%2): " (file, line).

#include <QAbstractListModel>
#include <QList>
#include <QMutex>
#include <QString>

typedef quint8 MessageKind;
enum : MessageKind { MessageError = 0, MessageWarning = 1, MessageInfo = 2 };

struct MessageItem
{
    MessageKind kind;
    QString text;
};

class QMessages : public QAbstractListModel
{
    Q_OBJECT
public:
    QMessages();
    ~QMessages() override;

    void addError(const QString& text);
    void addWarning(const QString& text);
    void addInfo(const QString& text);
    // Removes every item; the problem count stays.
    void clear();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Errors and warnings appended since creation (information is not counted).
    int problems = 0;

private:
    void add(MessageKind kind, const QString& text);

    QList<MessageItem> items;
    QMutex lock;
};
