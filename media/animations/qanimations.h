#pragma once
// The animations of one project: the actions of its AIR file (or of the stage
// or storyboard definition that carries them), one row per action. It is the
// only owner of its action and frame records, which come from process-wide
// pools.

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QString>

#include "core/base/filestamps.h"
#include "core/shared/qorganizableobject.h"
#include "media/animations/animaction.h"
#include "media/animations/animframe.h"

class QIODevice;
class QMessages;

class QAnimations : public QOrganizableObject
{
    Q_OBJECT
public:
    explicit QAnimations(QMessages* messages);
    ~QAnimations() override;

    // File name (no folder) of the text last loaded or saved; names the file in messages.
    QString fileName;
    QMessages* messages;
    QList<AnimAction*> actions;
    bool modified = false;
    // Encoding to save with.
    QByteArray codecName;
    // Where saveInPlace writes; null until loaded (with its path) or saved.
    QString path;
    // Whether the own file changed on disk since this model last read or
    // wrote it (false for a file it never did).
    bool changedOnDisk() const { return m_onDisk.changed(path); }
    // The own file as it is now counts as read: it was compared with what
    // the model holds.
    void noteOnDisk() { m_onDisk.note(path); }

    // Queries.
    int count() const;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    int frameCount(int i) const;
    AnimActionInfo actionInfo(int i) const;
    AnimFrameData frame(int i, int j) const;
    // The live box list, edited in place by the caller; null when out of range.
    QList<QRect>* clsnList(int i, int j, int kind);
    int find(int start, const QString& text) const;
    // The first action numbered so other than except; -1 when none is.
    int indexOfNumber(int number, int except = -1) const;
    void lock() {}
    void unlock() {}

    // Edits: each marks the model modified and emits changed().
    void setFrame(int i, int j, const AnimFrameData& data);
    void setActionName(int i, const AnimActionInfo& info);
    void insertFrame(int i, int j);
    void appendFrame(int i);
    void removeFrame(int i, int j);
    void appendAction();
    void insertAction(int i);
    void duplicateAction(int i, int number);
    void removeAction(int i);
    void clear();
    void move(uint from, uint to) override;
    void autoOrganize() override;

    // AIR text in.
    bool load(const QString& path, int codePage, bool noPath);
    // What keeps a text from replacing an action, with the 1-based line of
    // the text at fault and, when given, the number its header names.
    enum TextProblem { NoTextProblem, NoActionHeader, NoFrame };
    static TextProblem actionTextProblem(const QString& text, int* line, int* number = nullptr);
    // source names the text in the parse messages; empty names the AIR file.
    // With keepOnErrors a text the parser finds errors in leaves the action
    // as it was (the messages still say why); false when it was left.
    bool updateFromText(int i, const QString& text, const QString& source = QString(), bool keepOnErrors = false);
    bool pasteAction(int i);
    void addClsnFromText(int i, int j, const QString& text);

    // AIR text out.
    bool save(const QString& path, bool utf8, bool asCopy);
    bool saveInPlace();
    QString actionText(int i) const;
    void copyAction(int i) const;
    static QString clsnSectionText(const QList<QRect>& boxes, const QString& name,
                                   const QString& suffix);

    // The bug-report form. Reading appends; false when the stream was cut
    // off or damaged, which drops the action it stopped in.
    void writeStream(QIODevice* device) const;
    bool readStream(QIODevice* device);
    // Moves every action of source to the end, as inserted rows.
    void appendActionsFrom(QAnimations& source);

    // Record pools.
    static AnimFrame* allocFrame();
    static AnimAction* allocAction();
    static void releaseFrame(AnimFrame* frame);
    static void releaseAction(AnimAction* action);
    // Empties the frame's boxes and returns it to its pool.
    static void recycleFrame(AnimFrame* frame);
    // Returns every frame of the action, then the action, to the pools.
    static void recycleAction(AnimAction* action);
    static void trimFramePool();
    static void trimActionPool();
    static void freePools();

signals:
    void changed();

private:
    bool validAction(int i) const { return i >= 0 && i < actions.size(); }
    bool validFrame(int i, int j) const
    {
        return validAction(i) && j >= 0 && j < actions.at(i)->frames.size();
    }
    void touch();
    static AnimFrame* newFrame();
    static AnimAction* newAction(int number);
    FileStamps m_onDisk;
};
