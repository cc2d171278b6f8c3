// The script API over the project model: the classes TextDocument, Sprites
// and Project, and the globals projectCount and project.

#include "scripting/qscriptmanager.h"

#include "project/qproject.h"
#include "scripting/binding/luaclass.h"
#include "scripting/binding/luamodule.h"
#include "scripting/qscriptprojects.h"
#include "sprites/qsprites.h"
#include "texteditor/document/qsyntaxtexteditor.h"

#include <QTextCursor>

#include <stdexcept>

namespace lua {
// The local coordinate space as a table with the width in x and the height in y.
template <>
struct Convert<QPoint>
{
    static void push(lua_State* L, const QPoint& p)
    {
        // Each lua_setfield pops the number it stores, so the table is back on top for the next
        // field and is what remains at the end. A point of 320 and 240 arrives in Lua as {x = 320,
        // y = 240}. There is no conversion the other way, so a script cannot hand a point back.
        lua_createtable(L, 0, 2);
        lua_pushnumber(L, p.x());
        lua_setfield(L, -2, "x");
        lua_pushnumber(L, p.y());
        lua_setfield(L, -2, "y");
    }
};

// The cursor's enumerations take only their own values: Qt does not check them.
template <>
struct EnumRange<QTextCursor::MoveOperation>
{
    // NoMove and PreviousRow are the two ends of Qt's enumeration, which has no gaps, so a test
    // against first and last admits exactly the declared operations. That includes ones without a
    // constant in TextDocument, such as NextCell.
    static constexpr lua_Number first = QTextCursor::NoMove;
    static constexpr lua_Number last = QTextCursor::PreviousRow;
};
template <>
struct EnumRange<QTextCursor::MoveMode>
{
    // The mode has just these two values, so the range leaves no room for a third.
    static constexpr lua_Number first = QTextCursor::MoveAnchor;
    static constexpr lua_Number last = QTextCursor::KeepAnchor;
};
template <>
struct EnumRange<QTextCursor::SelectionType>
{
    // The range spans all four of Qt's selection types, including its LineUnderCursor, which the
    // script constant of the same name does not use.
    static constexpr lua_Number first = QTextCursor::WordUnderCursor;
    static constexpr lua_Number last = QTextCursor::Document;
};
} // namespace lua

namespace {

// Only the version words the archive writer knows may reach it; 0 keeps the archive's own.
bool spritesToFile(QSprites* sprites, const QString& path, bool isCharacter, uint version, bool lz5, bool copy)
{
    // Checked ahead of saveSff, so an unknown version throws before any saving starts. The
    // accepted values are 0 and the three that scripts see as Version_101, Version_200 and
    // Version_201.
    if (version != 0 && version != QSprites::Version101 && version != QSprites::Version200
        && version != QSprites::Version201)
        throw std::invalid_argument("unknown sprite archive version");
    return sprites->saveSff(path, isCharacter, version, lz5, copy);
}

// A script's copy asks nothing: names leading outside go inside, and of
// palettes edited differently for one file the first is written.
bool projectToTemporary(QProject* project, const QString& folder, const QString& baseName)
{
    return project->saveAs(folder, baseName);
}

QSyntaxTextEditor* projectStates(QProject* project, int index)
{
    // Valid indexes run from 0 to statesCount - 1: with three state files 0, 1 and 2 pass, while
    // -1 and 3 throw. In a project without any, every index throws.
    if (index < 0 || index >= project->statesCount())
        throw std::out_of_range("state index out of range");
    return project->states(index);
}

int luaProjectCount()
{
    const QScriptManager* manager = QScriptManager::instance();
    // A script can run before setProjects was called or after the manager's projects were reset to
    // null; the count is then 0 instead of a call through a null pointer.
    return manager && manager->projects() ? manager->projects()->projectCount() : 0;
}

QProject* luaProject(int index)
{
    const QScriptManager* manager = QScriptManager::instance();
    // Yields null in the same cases in which luaProjectCount yields 0. The index is passed on as
    // it came, because -1 has a meaning here, as luaCurrentProject shows.
    return manager && manager->projects() ? manager->projects()->project(index) : nullptr;
}

QProject* luaCurrentProject()
{
    // Makes project() in a script the same as project(-1).
    return luaProject(-1);
}

void spritesMove(QSprites* sprites, uint from, uint to)
{
    // Returns nothing to the script, whatever move itself may return.
    sprites->move(from, to);
}

// The outline keeps a value as written, up to its comment; a script wants the
// value without the blanks that align the comments. A missing key stays null.
QString documentValue(QSyntaxTextEditor* document, const QString& section, const QString& key)
{
    QString value = document->findValue(section, key);
    qsizetype end = value.size();
    // Walks back from the end, testing end before the character so that an empty value is never
    // indexed. The value "12" followed by two blanks has size 4, end stops at 2 and "12" remains;
    // blanks at the front are kept.
    while (end > 0 && value.at(end - 1).isSpace())
        --end;
    // For a null string end equals the size, and truncate changes nothing unless the position lies
    // before the end, so null survives.
    value.truncate(end);
    return value;
}

} // namespace

void QScriptManager::registerProjectBindings()
{
    lua_State* L = luaState;
    // To a script a line is a line of the text, which Qt calls a block; Qt's own lines are the
    // rows on screen, and wrapping can split one block into several. Hence PreviousLine, NextLine,
    // EndOfLine and LineUnderCursor stand for block values. Of the properties only position comes
    // with a setter, and findValue goes through documentValue to lose trailing blanks.
    lua::Class<QSyntaxTextEditor>(L, "TextDocument")
        .constant("NoMove", QTextCursor::NoMove)
        .constant("Start", QTextCursor::Start)
        .constant("StartOfLine", QTextCursor::StartOfLine)
        .constant("StartOfWord", QTextCursor::StartOfWord)
        .constant("PreviousLine", QTextCursor::PreviousBlock)
        .constant("PreviousCharacter", QTextCursor::PreviousCharacter)
        .constant("PreviousWord", QTextCursor::PreviousWord)
        .constant("End", QTextCursor::End)
        .constant("EndOfLine", QTextCursor::EndOfBlock)
        .constant("EndOfWord", QTextCursor::EndOfWord)
        .constant("NextLine", QTextCursor::NextBlock)
        .constant("NextCharacter", QTextCursor::NextCharacter)
        .constant("NextWord", QTextCursor::NextWord)
        .constant("MoveAnchor", QTextCursor::MoveAnchor)
        .constant("KeepAnchor", QTextCursor::KeepAnchor)
        .constant("Document", QTextCursor::Document)
        .constant("LineUnderCursor", QTextCursor::BlockUnderCursor)
        .constant("WordUnderCursor", QTextCursor::WordUnderCursor)
        .property("atLineStart", &QSyntaxTextEditor::atLineStart)
        .property("atLineEnd", &QSyntaxTextEditor::atLineEnd)
        .property("atStart", &QSyntaxTextEditor::atStart)
        .property("atEnd", &QSyntaxTextEditor::atEnd)
        .property("lineNumber", &QSyntaxTextEditor::lineNumber)
        .property("columnNumber", &QSyntaxTextEditor::columnNumber)
        .property("position", &QSyntaxTextEditor::position, &QSyntaxTextEditor::setPosition)
        .property("selectedText", &QSyntaxTextEditor::selectedText)
        .def("movePosition", &QSyntaxTextEditor::movePosition)
        .def("select", &QSyntaxTextEditor::select)
        .def("clearSelection", &QSyntaxTextEditor::clearSelection)
        .def("insertText", &QSyntaxTextEditor::insertText)
        .def("sectionExists", &QSyntaxTextEditor::sectionExists)
        .def("findValue", &documentValue);

    // The script names do not all match the C++ ones: add calls QSprites::insert, while insert
    // calls insertImage. The cast on index picks the const getter among the overloads, and toFile
    // goes through spritesToFile for its version check.
    lua::Class<QSprites>(L, "Sprites")
        .constant("Version_101", QSprites::Version101)
        .constant("Version_200", QSprites::Version200)
        .constant("Version_201", QSprites::Version201)
        .property("version", &QSprites::version, &QSprites::setVersion)
        .property("index", static_cast<uint (QSprites::*)() const>(&QSprites::index), &QSprites::setIndex)
        .property("isModified", &QSprites::isModified)
        .def("fromFile", &QSprites::loadSff)
        .def("toFile", &spritesToFile)
        .def("count", &QSprites::count)
        .def("add", &QSprites::insert)
        .def("insert", &QSprites::insertImage)
        .def("remove", &QSprites::remove)
        .def("clear", &QSprites::clear)
        .def("move", &spritesMove)
        .def("crop", &QSprites::crop);

    // Only type can be assigned; the other properties come with a getter alone. The function
    // states goes through projectStates for its bounds check, whereas fromFile and toFile are the
    // project's own open and save.
    lua::Class<QProject>(L, "Project")
        .constant("Character", double(QProjectType::Character))
        .constant("Stage", double(QProjectType::Stage))
        .constant("Font", double(QProjectType::Font))
        .constant("Storyboard", double(QProjectType::Storyboard))
        .property("version", &QProject::version)
        .property("localCoord", &QProject::localCoord)
        .property("type", &QProject::type, &QProject::setType)
        .property("definitions", &QProject::definitions)
        .property("commands", &QProject::commands)
        .property("statesCount", &QProject::statesCount)
        .def("states", &projectStates)
        .def("fromFile", &QProject::open)
        .def("toFile", &QProject::save)
        .def("toTemporary", &projectToTemporary);

    // The name project is registered twice, once taking an index and once without arguments, so
    // that scripts can use both forms.
    lua::Module(L)
        .def("projectCount", &luaProjectCount)
        .def("project", &luaProject)
        .def("project", &luaCurrentProject);
}
