#pragma once
// What a completion list serves: the lines whose text before the cursor
// (spaces left out) ends with the prefix, inside a section of that name (the
// first word of the header above, ignoring case), or in every section when
// the name is empty. A list of every section is keyed by its prefix alone.

#include <QString>

#include <tuple>

struct CompletionKey
{
    CompletionKey(const QString& prefix = QString(), const QString& section = QString())
        : prefix(prefix), section(section)
    {
    }

    QString prefix;
    QString section;

    // By prefix, and the prefix's list of every section before its sections' lists.
    bool operator<(const CompletionKey& other) const
    {
        return std::tie(prefix, section) < std::tie(other.prefix, other.section);
    }
    bool operator==(const CompletionKey& other) const
    {
        return prefix == other.prefix && section == other.section;
    }
};
