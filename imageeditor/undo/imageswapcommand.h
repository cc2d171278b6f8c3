#pragma once
// A command that swaps one value of its target with the value it saved: the
// code that makes a change pushes it holding the other state, and from then
// on undo and redo swap the two.

#include "core/shared/undocommand.h"

template <class Target, class Value>
class ImageSwapCommand : public UndoCommand
{
public:
    ImageSwapCommand(Target* target, const Value& saved) : m_target(target), m_saved(saved) {}

protected:
    void apply() override
    {
        Value kept = current();
        restore(m_saved);
        m_saved = kept;
    }
    void revert() override { apply(); }
    virtual Value current() const = 0;
    virtual void restore(const Value& value) = 0;

    Target* m_target;
    Value m_saved;
};
