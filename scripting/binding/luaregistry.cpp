/*
 * Exposes C++ classes, objects and functions to Lua and routes script access back to them. Objects
 * travel as Box userdata; the metatable built by addClass leads to handlers that recognise the box
 * through toBox, search its class and bases, and stop at a deleted object through liveObject.
 * Calls go through dispatch, which picks an overload from the set in its closure. Closures hold
 * ClassInfo and OverloadSet as plain pointers, so both must keep their addresses while the state
 * lives. Registry::open must run before classes or functions are added.
 */
#include "scripting/binding/luaregistry.h"

#include <QVariant>

#include <algorithm>
#include <exception>
#include <new>

namespace lua {

namespace {

// Addresses used as unique keys in the Lua registry and the metatables.
char registryKey;
char classKey;
const char* const HolderProperty = "_parvane_lua_holder";

// Visits the class and then its bases, depth first, until `f` returns true.
template <class F>
bool visitChain(ClassInfo* cls, F&& f)
{
    if (f(cls))
        return true;
    for (ClassInfo* base : cls->bases)
        if (visitChain(base, f))
            return true;
    return false;
}

// Lua owns the registry through this userdata, which the Lua registry table keeps reachable, so it
// is normally collected when the state closes.
int registryGc(lua_State* L)
{
    auto** slot = static_cast<Registry**>(lua_touserdata(L, 1));
    delete *slot;
    *slot = nullptr;
    return 0;
}

int boxGc(lua_State* L)
{
    auto* box = static_cast<Box*>(lua_touserdata(L, 1));
    // An object that a Qt parent or a holder has taken over is theirs to delete.
    if (box->owned && box->object && !box->object->parent() && !holderOf(box->object))
        delete box->object.data();
    // The box was built with placement new and Lua frees only the raw memory, so the QPointer has
    // to be destroyed by hand.
    box->~Box();
    return 0;
}

// The nearest class that knows the key wins, and within one class a property hides a method of the
// same name. An unknown key reads as nil, while writing one is an error. Methods are found even on
// a deleted object; only a property read needs a live one here.
int instanceIndex(lua_State* L)
{
    Box* box = toBox(L, 1);
    if (!box || lua_type(L, 2) != LUA_TSTRING) {
        lua_pushnil(L);
        return 1;
    }
    const std::string key = lua_tostring(L, 2);
    const Property* property = nullptr;
    bool method = false;
    visitChain(box->cls, [&](ClassInfo* c) {
        auto p = c->properties.find(key);
        if (p != c->properties.end()) {
            property = &p->second;
            return true;
        }
        if (c->methods.count(key)) {
            // The method table stays on the stack below the function; returning 1 hands Lua just
            // the top value.
            lua_rawgeti(L, LUA_REGISTRYINDEX, c->methodTable);
            lua_pushvalue(L, 2);
            lua_rawget(L, -2);
            method = true;
            return true;
        }
        return false;
    });
    if (method)
        return 1;
    if (!property) {
        lua_pushnil(L);
        return 1;
    }
    liveObject(L, box);
    lua_settop(L, 1);
    return property->get(L);
}

// A C++ exception must not cross Lua's frames: it becomes a Lua error.
template <class F>
int asLuaError(lua_State* L, F call)
{
    // The message is copied out so that luaL_error, which does not return, runs after the catch
    // block has ended and the exception is gone.
    std::string failure;
    try {
        return call();
    } catch (const std::exception& e) {
        failure = e.what();
    }
    return luaL_error(L, "%s", failure.c_str());
}

int instanceNewIndex(lua_State* L)
{
    Box* box = toBox(L, 1);
    if (!box)
        return luaL_error(L, "not an object of the program");
    const std::string key = lua_type(L, 2) == LUA_TSTRING ? lua_tostring(L, 2) : std::string();
    const Property* property = nullptr;
    // The search stops at the first class with the name, so a read-only property in a derived
    // class hides a writable one in its base.
    visitChain(box->cls, [&](ClassInfo* c) {
        auto p = c->properties.find(key);
        if (p == c->properties.end())
            return false;
        property = &p->second;
        return true;
    });
    if (!property)
        return luaL_error(L, "class %s has no property '%s'", box->cls->name.c_str(), key.c_str());
    if (!property->set)
        return luaL_error(L, "property '%s' of class %s is read-only", key.c_str(), box->cls->name.c_str());
    if (!property->canSet(L, 3))
        return luaL_error(L, "property '%s' of class %s takes a %s, not a %s", key.c_str(),
                          box->cls->name.c_str(), property->type.c_str(), typeName(L, 3).c_str());
    liveObject(L, box);
    return asLuaError(L, [&] {
        property->set(L, 3);
        return 0;
    });
}

// The class table starts out empty, so reading a constant reaches this handler; a field that a
// script stores there itself is found first.
int classIndex(lua_State* L)
{
    auto* cls = static_cast<ClassInfo*>(lua_touserdata(L, lua_upvalueindex(1)));
    const char* key = lua_type(L, 2) == LUA_TSTRING ? lua_tostring(L, 2) : "";
    auto c = cls->constants.find(key);
    if (c == cls->constants.end())
        return luaL_error(L, "class %s has no constant '%s'", cls->name.c_str(), key);
    lua_pushnumber(L, c->second);
    return 1;
}

int classCall(lua_State* L)
{
    auto* cls = static_cast<ClassInfo*>(lua_touserdata(L, lua_upvalueindex(1)));
    if (!cls->constructors)
        return luaL_error(L, "class %s has no constructor", cls->name.c_str());
    // Converters count arguments from index 1. A call with two arguments arrives as three values,
    // and must be shifted down before n becomes 2 and is compared with the arity.
    lua_remove(L, 1);  // the class table
    const int n = lua_gettop(L);
    for (const Overload& o : cls->constructors->overloads)
        if (o.arity == n && o.matches(L))
            return o.invoke(L);
    return noMatch(L, *cls->constructors);
}

// A negative arity accepts any number of arguments. For a method the object counts too:
// obj:move(1, 2) gives n = 3, matching an overload of arity 1 + 2.
int dispatch(lua_State* L)
{
    auto* set = static_cast<OverloadSet*>(lua_touserdata(L, lua_upvalueindex(1)));
    const int n = lua_gettop(L);
    const Overload* chosen = nullptr;
    for (const Overload& o : set->overloads)
        if ((o.arity < 0 || o.arity == n) && o.matches(L)) {
            chosen = &o;
            break;
        }
    if (!chosen)
        return noMatch(L, *set);
    return asLuaError(L, [&] { return chosen->invoke(L); });
}

} // namespace

bool ClassInfo::derivesFrom(const ClassInfo* other) const
{
    if (this == other)
        return true;
    return std::any_of(bases.begin(), bases.end(), [other](ClassInfo* b) { return b->derivesFrom(other); });
}

// Length of the longest path up to a class without bases: with bases of depth 0 and 2 the result
// is 3. dynamicClass uses it to prefer the more derived class.
int ClassInfo::depth() const
{
    int d = 0;
    for (ClassInfo* b : bases)
        d = std::max(d, b->depth() + 1);
    return d;
}

Registry* Registry::open(lua_State* L)
{
    if (Registry* existing = of(L))
        return existing;
    // The slot stays null until its metatable is in place, so a Lua memory error in between leaves
    // no Registry behind and the collector deletes nothing.
    auto** slot = static_cast<Registry**>(lua_newuserdata(L, sizeof(Registry*)));
    *slot = nullptr;
    lua_newtable(L);
    lua_pushcfunction(L, registryGc);
    lua_setfield(L, -2, "__gc");
    lua_setmetatable(L, -2);
    *slot = new Registry;
    lua_pushlightuserdata(L, &registryKey);
    lua_insert(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
    return *slot;
}

// Returns null while the state has no registry, which is how open knows that it must create one.
Registry* Registry::of(lua_State* L)
{
    lua_pushlightuserdata(L, &registryKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    auto** slot = static_cast<Registry**>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return slot ? *slot : nullptr;
}

ClassInfo* Registry::find(std::type_index type) const
{
    auto c = m_byType.find(type);
    return c == m_byType.end() ? nullptr : c->second;
}

ClassInfo* Registry::addClass(lua_State* L, const std::string& name, std::type_index type,
                              std::function<bool(QObject*)> isInstance)
{
    m_classes.push_back(std::make_unique<ClassInfo>());
    ClassInfo* cls = m_classes.back().get();
    cls->name = name;
    cls->type = type;
    cls->isInstance = std::move(isInstance);
    m_byType[type] = cls;

    // Methods live in a Lua table of their own, which instanceIndex reads raw after checking the
    // properties.
    lua_newtable(L);
    cls->methodTable = luaL_ref(L, LUA_REGISTRYINDEX);

    lua_newtable(L);
    lua_pushlightuserdata(L, &classKey);
    lua_pushlightuserdata(L, cls);
    lua_rawset(L, -3);
    lua_pushcfunction(L, instanceIndex);
    lua_setfield(L, -2, "__index");
    lua_pushcfunction(L, instanceNewIndex);
    lua_setfield(L, -2, "__newindex");
    lua_pushcfunction(L, boxGc);
    lua_setfield(L, -2, "__gc");
    // With this field set, getmetatable in a script yields the class name and setmetatable raises
    // an error, so scripts cannot get at __gc that way.
    lua_pushstring(L, name.c_str());
    lua_setfield(L, -2, "__metatable");
    cls->metatable = luaL_ref(L, LUA_REGISTRYINDEX);

    lua_newtable(L);
    lua_newtable(L);
    lua_pushlightuserdata(L, cls);
    lua_pushcclosure(L, classIndex, 1);
    lua_setfield(L, -2, "__index");
    lua_pushlightuserdata(L, cls);
    lua_pushcclosure(L, classCall, 1);
    lua_setfield(L, -2, "__call");
    lua_pushstring(L, name.c_str());
    lua_setfield(L, -2, "__metatable");
    lua_setmetatable(L, -2);
    lua_setglobal(L, name.c_str());
    return cls;
}

// A null base, the class itself or a base already derived from it is ignored. The walks over bases
// recurse without remembering visited classes, so a cycle would never end.
void Registry::addBase(ClassInfo* cls, ClassInfo* base)
{
    if (base && base != cls && !base->derivesFrom(cls))
        cls->bases.push_back(base);
}

// The returned pointer is kept in maps and Lua closures, so the container must not move its
// elements as it grows.
OverloadSet* Registry::newSet(const std::string& name)
{
    m_sets.emplace_back();
    m_sets.back().name = name;
    return &m_sets.back();
}

OverloadSet* Registry::function(lua_State* L, const std::string& name)
{
    auto f = m_functions.find(name);
    if (f != m_functions.end())
        return f->second;
    OverloadSet* set = newSet(name);
    m_functions[name] = set;
    // The dispatcher is installed only once; overloads added later reach it through the shared
    // set.
    pushDispatcher(L, set);
    lua_setglobal(L, name.c_str());
    return set;
}

OverloadSet* Registry::method(lua_State* L, ClassInfo* cls, const std::string& name)
{
    auto m = cls->methods.find(name);
    if (m != cls->methods.end())
        return m->second;
    OverloadSet* set = newSet(cls->name + ":" + name);
    cls->methods[name] = set;
    lua_rawgeti(L, LUA_REGISTRYINDEX, cls->methodTable);
    pushDispatcher(L, set);
    lua_setfield(L, -2, name.c_str());
    lua_pop(L, 1);
    return set;
}

// A null pointer here is what classCall reads as a class that scripts cannot build, so the set is
// made only on request.
OverloadSet* Registry::constructors(ClassInfo* cls)
{
    if (!cls->constructors)
        cls->constructors = newSet(cls->name);
    return cls->constructors;
}

// An exactly registered type wins. Otherwise the deepest registered class accepting the object is
// taken: from a fallback of depth 1, a match of depth 2 replaces it, while another of depth 1 does
// not.
ClassInfo* Registry::dynamicClass(QObject* object, ClassInfo* fallback) const
{
    if (ClassInfo* exact = find(typeid(*object)))
        return exact;
    ClassInfo* best = fallback;
    for (const auto& c : m_classes)
        if ((!best || c->depth() > best->depth()) && c->isInstance(object))
            best = c.get();
    return best;
}

// Has to run before the object is created, since the error leaves the caller at once. With a limit
// of 100, the hundredth object passes and the next is refused.
void Registry::checkObjectLimit(lua_State* L) const
{
    if (*m_liveObjects >= m_objectLimit)
        luaL_error(L, "too many objects: a script keeps at most %d alive", m_objectLimit);
}

void Registry::countObject(QObject* object)
{
    ++*m_liveObjects;
    // The destroyed signal lowers the count whether Lua or a Qt parent deletes the object. The
    // lambda captures the counter, not the registry.
    QObject::connect(object, &QObject::destroyed, [live = m_liveObjects] { --*live; });
}

// The holder is kept as a dynamic property; a null holder stores an invalid QVariant, which
// removes it, and boxGc may then delete an owned object again.
void setHolder(QObject* object, QObject* holder)
{
    object->setProperty(HolderProperty, holder ? QVariant::fromValue(holder) : QVariant());
}

QObject* holderOf(const QObject* object)
{
    return object->property(HolderProperty).value<QObject*>();
}

Box* toBox(lua_State* L, int index)
{
    if (lua_type(L, index) != LUA_TUSERDATA || !lua_getmetatable(L, index))
        return nullptr;
    lua_pushlightuserdata(L, &classKey);
    lua_rawget(L, -2);
    // Userdata from other libraries lacks this key in its metatable, so its memory is not mistaken
    // for a Box.
    const bool ours = lua_touserdata(L, -1) != nullptr;
    lua_pop(L, 2);
    return ours ? static_cast<Box*>(lua_touserdata(L, index)) : nullptr;
}

void pushObject(lua_State* L, QObject* object, ClassInfo* staticClass, bool owned)
{
    if (!object) {
        lua_pushnil(L);
        return;
    }
    Registry* registry = Registry::of(L);
    ClassInfo* cls = registry ? registry->dynamicClass(object, staticClass) : staticClass;
    if (!cls) {
        // No box will exist to own the object, so it is deleted before luaL_error leaves the
        // function.
        if (owned)
            delete object;
        luaL_error(L, "an object of a class that is not registered");
        return;
    }
    void* memory = lua_newuserdata(L, sizeof(Box));
    // The box is constructed before it gets its metatable, so boxGc cannot run on raw memory.
    new (memory) Box{QPointer<QObject>(object), cls, owned};
    lua_rawgeti(L, LUA_REGISTRYINDEX, cls->metatable);
    lua_setmetatable(L, -2);
}

// The QPointer turns null when the object is deleted elsewhere, so a script may keep the box and
// gets a Lua error on use.
QObject* liveObject(lua_State* L, Box* box)
{
    if (!box->object)
        luaL_error(L, "object was deleted");
    return box->object.data();
}

std::string typeName(lua_State* L, int index)
{
    if (Box* box = toBox(L, index))
        return box->cls->name;
    return lua_typename(L, lua_type(L, index));
}

// Calling area with a number and a string reports "no matching overload of 'area' for (number,
// string)", followed by one candidate signature per line.
int noMatch(lua_State* L, const OverloadSet& set)
{
    std::string text = "no matching overload of '" + set.name + "' for (";
    const int n = lua_gettop(L);
    for (int i = 1; i <= n; ++i) {
        if (i > 1)
            text += ", ";
        text += typeName(L, i);
    }
    text += "); candidates:";
    for (const Overload& o : set.overloads)
        text += "\n  " + o.signature;
    // Passing the text through %s keeps a percent sign in it from being read as a format.
    return luaL_error(L, "%s", text.c_str());
}

void pushDispatcher(lua_State* L, OverloadSet* set)
{
    lua_pushlightuserdata(L, set);
    lua_pushcclosure(L, dispatch, 1);
}

} // namespace lua
