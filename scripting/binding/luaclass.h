#pragma once
// A program class as a Lua class: a global table of that name whose fields
// are the class constants (not inherited; an unknown one is an error) and
// which builds objects when called, when the class has constructors.
// Objects show properties as fields and methods for the colon syntax, their
// own and their bases'. Classes must derive from QObject, so that every
// reference can tell whether its object still exists.

#include "scripting/binding/luafunction.h"

#include <type_traits>

namespace lua {

template <class T>
class Class
{
    static_assert(std::is_base_of_v<QObject, T>, "bound classes derive from QObject");

public:
    Class(lua_State* L, const char* name) : L(L)
    {
        m_class = Registry::of(L)->addClass(L, name, typeid(T), [](QObject* o) {
            return dynamic_cast<T*>(o) != nullptr;
        });
    }

    // The base must have been registered before.
    template <class B>
    Class& base()
    {
        static_assert(std::is_base_of_v<B, T>, "a base of the class");
        Registry::of(L)->addBase(m_class, classOf<B>(L));
        return *this;
    }

    // Objects built by Lua belong to the state and are deleted when collected,
    // unless a Qt parent has taken them over.
    template <class... A>
    Class& constructor()
    {
        Overload o;
        o.signature = m_class->name + "(" + detail::argumentNames<A...>(L) + ")";
        o.arity = int(sizeof...(A));
        o.matches = [](lua_State* L) {
            return detail::argumentsMatch<A...>(L, 1, std::index_sequence_for<A...>{});
        };
        ClassInfo* cls = m_class;
        o.invoke = [cls](lua_State* L) {
            return construct<A...>(L, cls, std::index_sequence_for<A...>{});
        };
        Registry::of(L)->constructors(m_class)->overloads.push_back(std::move(o));
        return *this;
    }

    // A member function, or a free function taking the object first.
    template <class F>
    Class& def(const char* name, F f)
    {
        Registry::of(L)->method(L, m_class, name)->overloads.push_back(method<T>(L, m_class->name, name, f));
        return *this;
    }

    template <class G>
    Class& property(const char* name, G get)
    {
        m_class->properties[name] = makeProperty(get);
        return *this;
    }

    template <class G, class S>
    Class& property(const char* name, G get, S set)
    {
        Property p = makeProperty(get);
        addSetter(p, set);
        m_class->properties[name] = std::move(p);
        return *this;
    }

    Class& constant(const char* name, lua_Number value)
    {
        m_class->constants[name] = value;
        return *this;
    }

private:
    template <class... A, size_t... I>
    static int construct(lua_State* L, ClassInfo* cls, std::index_sequence<I...>)
    {
        Registry* registry = Registry::of(L);
        registry->checkObjectLimit(L);
        T* object = new T(ConvertOf<A>::get(L, 1 + int(I))...);
        registry->countObject(object);
        pushObject(L, object, cls, true);
        return 1;
    }

    template <class R, class Getter>
    static Property getter(Getter g)
    {
        Property p;
        p.get = [g](lua_State* L) {
            ConvertOf<R>::push(L, g(Convert<T*>::get(L, 1)));
            return 1;
        };
        return p;
    }

    template <class R, class C>
    static Property makeProperty(R (C::*m)() const)
    {
        return getter<R>([m](T* self) { return (self->*m)(); });
    }
    template <class R, class C>
    static Property makeProperty(R (C::*m)())
    {
        return getter<R>([m](T* self) { return (self->*m)(); });
    }
    template <class R, class C>
    static Property makeProperty(R (*f)(C*))
    {
        return getter<R>([f](T* self) { return f(self); });
    }

    template <class V, class Setter>
    void setter(Property& p, Setter s)
    {
        p.type = ConvertOf<V>::name(L);
        p.canSet = [](lua_State* L, int i) { return ConvertOf<V>::check(L, i); };
        p.set = [s](lua_State* L, int i) {
            T* self = Convert<T*>::get(L, 1);
            s(self, fieldValue<V>(L, i));
        };
    }

    template <class V, class C>
    void addSetter(Property& p, void (C::*m)(V))
    {
        setter<V>(p, [m](T* self, Plain<V> v) { (self->*m)(v); });
    }
    template <class V, class C>
    void addSetter(Property& p, void (*f)(C*, V))
    {
        setter<V>(p, [f](T* self, Plain<V> v) { f(self, v); });
    }

    lua_State* L;
    ClassInfo* m_class;
};

} // namespace lua
