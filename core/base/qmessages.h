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

// The errors and warnings among some rows of a list.
struct MessageNews
{
    int errors = 0;
    int warnings = 0;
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
    // Appends a copy of every item of other, in its order.
    void append(const QMessages& other);
    // Removes every item; the problem count stays.
    void clear();
    // The errors and warnings appended since the last call (or since the
    // list was cleared), so each one is told to the author once.
    MessageNews takeNews();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Errors and warnings appended since creation (information is not counted).
    int problems = 0;

private:
    void add(MessageKind kind, const QString& text);

    QList<MessageItem> items;
    int told = 0;
    QMutex lock;
};
