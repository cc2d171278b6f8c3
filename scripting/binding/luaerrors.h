#pragma once
// The two failures of a call from the program into Lua.

#include <exception>

namespace lua {

// The called Lua function raised an error; its message is left on top of the state.
class RuntimeError : public std::exception
{
public:
    const char* what() const noexcept override { return "lua runtime error"; }
};

// The Lua function returned a value the caller cannot take as the asked type.
class CastError : public std::exception
{
public:
    const char* what() const noexcept override { return "unable to make cast"; }
};

} // namespace lua
