// Arbitrary text run as a script in a state set up as the script host sets
// one up, with the checked loaders and a bound class: no input may crash the
// program, whatever it asks of the bindings or however it tries to load
// precompiled code. Runs are held to an instruction and a memory budget, and
// the file functions are taken away so that inputs cannot touch the disk.

#include "scripting/binding/luacall.h"
#include "scripting/binding/luaclass.h"
#include "scripting/binding/luamodule.h"
#include "scripting/luasandbox.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

class Item : public QObject
{
public:
    Item() = default;
    explicit Item(const QString& name) : name(name) {}
    QString label() const { return name; }
    void setLabel(const QString& text) { name = text.left(1000); }
    int size() const { return int(name.size()); }
    // The child belongs to its parent, not to Lua.
    Item* child()
    {
        if (kids >= 4)
            return nullptr;
        ++kids;
        auto* item = new Item(name);
        item->setParent(this);
        return item;
    }
    QString name;
    int kids = 0;
};

class Box : public Item
{
public:
    int side() const { return 3; }
};

QString join(const QString& a, const QString& b) { return (a + b).left(1000); }
int add(int a, int b) { return a + b; }
QString describe(Item* item) { return item->label(); }

struct Budget
{
    size_t used = 0;
};

void* limitedAlloc(void* ud, void* ptr, size_t oldSize, size_t newSize)
{
    auto* budget = static_cast<Budget*>(ud);
    if (newSize == 0) {
        budget->used -= oldSize;
        std::free(ptr);
        return nullptr;
    }
    if (newSize > oldSize && budget->used + (newSize - oldSize) > (size_t(32) << 20))
        return nullptr;
    void* block = std::realloc(ptr, newSize);
    if (block)
        budget->used = budget->used - oldSize + newSize;
    return block;
}

void stop(lua_State* L, lua_Debug*)
{
    luaL_error(L, "instruction budget spent");
}

int setUp(lua_State* L)
{
    luasandbox::openLibraries(L);
    for (const char* name : {"io", "dofile", "loadfile", "print"}) {
        lua_pushnil(L);
        lua_setglobal(L, name);
    }
    lua::Registry::open(L);
    lua::Module(L).def("join", &join).def("add", &add).def("describe", &describe);
    lua::Class<Item>(L, "Item")
        .constructor<>()
        .constructor<const QString&>()
        .constant("Limit", 1000)
        .property("label", &Item::label, &Item::setLabel)
        .property("size", &Item::size)
        .def("child", &Item::child);
    lua::Class<Box>(L, "Box").base<Item>().constructor<>().def("side", &Box::side);
    return 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Budget budget;
    lua_State* L = lua_newstate(limitedAlloc, &budget);
    if (!L)
        return 0;
    if (lua_cpcall(L, setUp, nullptr) == 0) {
        lua_sethook(L, stop, LUA_MASKCOUNT, 200000);
        const std::string text(reinterpret_cast<const char*>(data), size);
        if (luasandbox::loadBuffer(L, text.data(), text.size(), "=fuzz") == 0)
            lua_pcall(L, 0, 0, 0);
        lua_settop(L, 0);
        try {
            lua::call<int>(L, "main", 1);
        } catch (const std::exception&) {
        }
    }
    lua_close(L);
    return 0;
}
