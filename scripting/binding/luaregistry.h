#pragma once
// The per-state book of what the program registered into a Lua state:
// overload sets of functions, classes with their constants, properties,
// methods and constructors. It lives in the state as a userdata created
// before anything else, so it is finalized last when the state closes.
//
// Program objects reach Lua as boxes holding a guarded pointer: a box whose
// object is gone raises "object was deleted" instead of touching it. A box
// made by a constructor owns its object and deletes it when collected,
// unless a Qt parent or a holder (setHolder) has taken the object over by then.

#include <lua.hpp>

#include <QObject>
#include <QPointer>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace lua {

struct Overload
{
    std::string signature;
    int arity = 0;  // -1: any number of arguments
    std::function<bool(lua_State*)> matches;
    std::function<int(lua_State*)> invoke;
};

struct OverloadSet
{
    std::string name;  // as the error text names the call
    std::vector<Overload> overloads;
};

struct Property
{
    std::string type;  // Lua type name a write takes
    std::function<int(lua_State*)> get;                // object at 1
    std::function<bool(lua_State*, int)> canSet;       // value at the index
    std::function<void(lua_State*, int)> set;          // object at 1; empty: read-only
};

struct ClassInfo
{
    std::string name;
    std::type_index type = typeid(void);
    std::vector<ClassInfo*> bases;
    std::function<bool(QObject*)> isInstance;
    std::map<std::string, lua_Number> constants;
    std::map<std::string, Property> properties;
    std::map<std::string, OverloadSet*> methods;
    int methodTable = LUA_NOREF;  // registry reference of the table of method closures
    int metatable = LUA_NOREF;    // registry reference of the instances' metatable
    OverloadSet* constructors = nullptr;

    bool derivesFrom(const ClassInfo* other) const;
    int depth() const;
};

struct Box
{
    QPointer<QObject> object;
    ClassInfo* cls;
    bool owned;
};

class Registry
{
public:
    // Creates the registry of a fresh state; call before any registration.
    static Registry* open(lua_State* L);
    // The state's registry, or null when open() was not called.
    static Registry* of(lua_State* L);

    ClassInfo* find(std::type_index type) const;
    ClassInfo* addClass(lua_State* L, const std::string& name, std::type_index type,
                        std::function<bool(QObject*)> isInstance);
    void addBase(ClassInfo* cls, ClassInfo* base);
    // The overload set of a global function, made on first use with its Lua closure.
    OverloadSet* function(lua_State* L, const std::string& name);
    OverloadSet* method(lua_State* L, ClassInfo* cls, const std::string& name);
    OverloadSet* constructors(ClassInfo* cls);

    // The registered class that best describes the object: its exact class,
    // else the most derived registered class it is an instance of, else `fallback`.
    ClassInfo* dynamicClass(QObject* object, ClassInfo* fallback) const;

    // The objects the state's constructors made live outside its memory
    // limit, so their number is bounded: a constructor called with that many
    // alive raises a Lua error naming the limit.
    void setObjectLimit(int objects) { m_objectLimit = objects; }
    int liveObjects() const { return *m_liveObjects; }
    // Before a constructor makes its object.
    void checkObjectLimit(lua_State* L) const;
    // Counts the object while it exists.
    void countObject(QObject* object);

private:
    OverloadSet* newSet(const std::string& name);

    std::vector<std::unique_ptr<ClassInfo>> m_classes;
    std::map<std::type_index, ClassInfo*> m_byType;
    std::map<std::string, OverloadSet*> m_functions;
    std::deque<OverloadSet> m_sets;
    int m_objectLimit = 100000;
    // Shared with the objects' destroyed connections, which may outlive the registry.
    std::shared_ptr<int> m_liveObjects = std::make_shared<int>(0);
};

// Marks the object as one that the holder deletes without being its Qt
// parent (a widget in a layout that no widget holds yet); null clears it.
void setHolder(QObject* object, QObject* holder);
// The holder of the object, or null.
QObject* holderOf(const QObject* object);

// The box at the index when it is one of ours, else null.
Box* toBox(lua_State* L, int index);
// Pushes a reference to the object (nil for null) of the class that best describes it.
void pushObject(lua_State* L, QObject* object, ClassInfo* staticClass, bool owned);
// The object of a box, raising "object was deleted" when it is gone.
QObject* liveObject(lua_State* L, Box* box);
// Lua type name of the value at the index, by class name for our objects.
std::string typeName(lua_State* L, int index);
// Raises the error for a call that matches no overload of the set.
int noMatch(lua_State* L, const OverloadSet& set);
// The closure that dispatches to the overloads of the set.
void pushDispatcher(lua_State* L, OverloadSet* set);

} // namespace lua
