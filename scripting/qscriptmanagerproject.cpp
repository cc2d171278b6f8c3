// The script API over the project model: the classes TextDocument, Sprites
// and Project, and the globals projectCount and project.

#include "scripting/qscriptmanager.h"

#include "scripting/binding/luaclass.h"
#include "scripting/binding/luamodule.h"
#include "sprites/qsprites.h"
#include "texteditor/qsyntaxtexteditor.h"

#include <QTextCursor>

#include <stdexcept>

namespace {

// Only the version words the archive writer knows may reach it; 0 keeps the archive's own.
bool spritesToFile(QSprites* sprites, const QString& path, bool isCharacter, uint version, bool lz5, bool copy)
{
    if (version != 0 && version != QSprites::Version101 && version != QSprites::Version200
        && version != QSprites::Version201)
        throw std::invalid_argument("unknown sprite archive version");
    return sprites->saveSff(path, isCharacter, version, lz5, copy);
}

void spritesMove(QSprites* sprites, uint from, uint to)
{
    sprites->move(from, to);
}

} // namespace

void QScriptManager::registerProjectBindings()
{
    lua_State* L = luaState;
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
        .def("findValue", &QSyntaxTextEditor::findValue);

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
}
