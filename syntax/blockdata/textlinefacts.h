#pragma once
// What a checker read from one line's own text that the checks of the other
// lines of its section rest on. Kept with the line, so a section's facts are
// gathered from its lines without reading their text again, and an edit that
// leaves them as they were needs no other line checked again.

#include <QtGlobal>

struct TextLineFacts
{
    enum Kind : quint8 {
        Unread = 0,  // no checker has read the line yet
        Entry,       // a key and its value, or anything else that is code
        Blank,       // nothing but blanks or a comment
        Header,      // a section header: the line begins with "["
    };
    enum Flag : quint8 {
        Trigger = 1,   // a trigger line (triggerall, trigger1, trigger2 ...)
        Trigger1 = 2,  // its key is trigger1
        Type = 4,      // a type line
    };

    quint8 kind = Unread;
    quint8 flags = 0;
    // A hash of the key, lower-cased (of a header, its first word).
    quint32 key = 0;
    // A hash of what the other lines read of it beyond the key: the
    // controller a type line names, the animations a line tests for.
    quint32 detail = 0;

    bool has(Flag flag) const { return flags & flag; }
    bool operator==(const TextLineFacts& other) const
    {
        return kind == other.kind && flags == other.flags && key == other.key && detail == other.detail;
    }
    bool operator!=(const TextLineFacts& other) const { return !(*this == other); }
};
