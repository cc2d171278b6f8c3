#pragma once
// What a copy of a project writes (Save as, a backup, the test run's copy):
// every part and every other file the definition names, each with its target
// in the new folder. It is built and checked before anything is written, so
// a copy never puts two files in one place and never writes outside its
// folder unless the author said so.

#include "project/qprojectfile.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

struct CopyPlan
{
    enum class Source {
        Part,    // written from the part the project holds
        Palette, // a palette 1,n of the archive written as a palette file
        File     // copied byte for byte, or with its renamed entries
    };
    struct Item
    {
        Source source = Source::File;
        QProjectFile part = QProjectFile::Definitions;
        int index = 0;       // the state document of a part of states
        quint32 version = 0; // sprites: the version written, 0 for the archive's own
        // Palette: the numbers n of the palettes 1,n whose keys name the file,
        // those that differ from what it holds, and the one written.
        QList<int> palettes;
        QList<int> edited;
        int palette = 0;
        QString from;      // File: the file copied
        QString target;    // absolute
        QStringList names; // the values of the entries naming it, as written
        // The item whose text names it (a storyboard); -1 for the definition.
        int namedBy = -1;
        // A name leads outside the new folder: written nowhere yet.
        bool outside = false;
        // File: entries of the copied text that name another file now.
        QHash<QString, QString> renames;
    };
    // Palettes of one file edited differently: the file and the numbers.
    struct SharedPalettes
    {
        int item;
        QList<int> edited;
    };

    QString folder;     // the new folder, ending with "/"
    QString definition; // the new definition file
    QList<Item> items;
    // Entries of the new definition that name another file than they did.
    QHash<QString, QString> renames;

    // Adds the item, or folds it into one of the same source and target;
    // the item's place in the plan.
    int add(const Item& item);
    // Two different sources with one target, letter case aside (the engine
    // reads on Windows): the first such pair, by the names that give them
    // (second empty for the definition itself); target empty when none.
    struct Collision
    {
        QString first, second, target;
    };
    Collision collision() const;
    // The names of the items that lead outside the new folder.
    QStringList outsideNames() const;
    // Each outside item gets a target inside the folder (its name without
    // the steps that lead out, made free where taken) and its entries name it.
    void moveInside();
    // Each outside item stays where it is: nothing is written for it, and
    // its entries name it from where the text naming it now lies.
    void keepOutside();
    // The files whose palettes were edited differently, each asking which one
    // it holds; the written one is the first of those until chosen.
    QList<SharedPalettes> sharedPalettes() const;
    // Moves every target under the old folder into folder (ending with "/").
    void rebase(const QString& newFolder);

    // Whether a name leads out of the folder of the text giving it.
    static bool leadsOutside(const QString& name);
    // Whether moved is where moveInside puts a file named name.
    static bool movedName(const QString& name, const QString& moved);
    // Where a name given in a text lying in base (ending with "/") leads,
    // cleaned; null for an absolute name, which nothing reads.
    static QString placed(const QString& base, const QString& name);
    // Whether a target lies inside the new folder.
    bool inside(const QString& target) const { return !target.isNull() && target.startsWith(folder); }

private:
    // The folder of the text that names the item.
    QString namingFolder(const Item& item) const;
    void rename(Item& item, const QString& value);
    bool targetTaken(const QString& target, int except) const;
};
