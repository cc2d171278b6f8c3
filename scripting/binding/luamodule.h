#pragma once
// Free functions on the global table. Defining a name again adds an overload;
// a call takes the first overload, in definition order, that its arguments match.

#include "scripting/binding/luafunction.h"

namespace lua {

class Module
{
public:
    // The state must have been given its registry (Registry::open).
    explicit Module(lua_State* L) : L(L) {}

    template <class R, class... A>
    Module& def(const char* name, R (*f)(A...))
    {
        Registry::of(L)->function(L, name)->overloads.push_back(function(L, name, f));
        return *this;
    }

    // A function that reads its arguments itself, with any number of them.
    Module& defRaw(const char* name, lua_CFunction f)
    {
        Overload o;
        o.signature = std::string(name) + "(...)";
        o.arity = -1;
        o.matches = [](lua_State*) { return true; };
        o.invoke = f;
        Registry::of(L)->function(L, name)->overloads.push_back(std::move(o));
        return *this;
    }

private:
    lua_State* L;
};

} // namespace lua
