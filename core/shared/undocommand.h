#pragma once
// Base of the models' undo commands (sprites, sounds, images). The model
// operation that makes a change makes it itself and then pushes the command,
// so the first redo, run by the push, does nothing; later redos and undos
// replay the change with the model's own recording off, so that replaying
// pushes nothing new.

#include <QUndoCommand>

class UndoCommand : public QUndoCommand
{
public:
    void redo() final
    {
        if (m_pushed) {
            m_pushed = false;
            return;
        }
        setRecording(false);
        apply();
        setRecording(true);
    }

    void undo() final
    {
        setRecording(false);
        revert();
        setRecording(true);
    }

protected:
    // The forward change.
    virtual void apply() = 0;
    // The backward change.
    virtual void revert() = 0;
    // Switches the model's undo recording; a model that records nothing
    // while it is changed keeps this default.
    virtual void setRecording(bool on) { Q_UNUSED(on); }

private:
    bool m_pushed = true;
};
