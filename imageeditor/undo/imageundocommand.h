#pragma once
// Base of the image document's undo commands. The code that makes a change
// makes it itself and pushes a command holding the other state, so the first
// redo (run by the push) is skipped; from then on undo and redo swap states.

#include <QUndoCommand>

class ImageUndoCommand : public QUndoCommand
{
public:
    ImageUndoCommand() = default;

    void redo() override
    {
        if (m_skip) {
            m_skip = false;
            return;
        }
        apply();
    }

protected:
    virtual void apply() = 0;

private:
    bool m_skip = true;
};

// A command that swaps one value of its target with the value it saved.
template <class Target, class Value>
class ImageSwapCommand : public ImageUndoCommand
{
public:
    ImageSwapCommand(Target* target, const Value& saved) : m_target(target), m_saved(saved) {}

    void undo() override { apply(); }

protected:
    void apply() override
    {
        Value kept = current();
        restore(m_saved);
        m_saved = kept;
    }
    virtual Value current() const = 0;
    virtual void restore(const Value& value) = 0;

    Target* m_target;
    Value m_saved;
};
