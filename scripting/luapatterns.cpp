/*
 * Matches by recursive backtracking directly on the pattern text. Apart from find's plain search,
 * the Lua-facing functions prepare a MatchState with begin, reset its level before each attempt at
 * a start position and call match, which returns the end of the match or null. match walks through
 * simple items itself and hands captures and most repetitions to helpers that call it again for
 * the rest of the pattern. The captures left in the shared state then become Lua values through
 * pushOneCapture. Errors leave through luaL_error, which does not return.
 */
#include "scripting/luapatterns.h"

#include "scripting/scriptlimits.h"

#include <cctype>
#include <cstddef>
#include <cstring>

namespace luapatterns {

namespace {

const char escape = '%';
const char* const specials = "^$*+?.([%-";
const int maxCaptures = 32;
// These negative values stand in Capture::len for a capture whose ')' has not been reached and for
// "()", which records a position. Real lengths are zero or more.
const int captureUnfinished = -1;
const int capturePosition = -2;
// As Lua 5.2's limit on the matcher's recursion.
const int maxDepth = 200;
// Matcher steps between two looks at the script limits.
const unsigned watchInterval = 4096;

// The ctype functions need an unsigned char value, and ranges must compare bytes above 127 as 128
// to 255 even where char is signed.
inline int byte(char c)
{
    return static_cast<unsigned char>(c);
}

struct Capture
{
    const char* init;
    ptrdiff_t len;
};

// Only the first level entries of capture hold data. steps is not reset between start positions,
// so many short attempts reach the look at the limits just as one long attempt does.
struct MatchState
{
    const char* srcInit;
    const char* srcEnd;
    lua_State* L;
    int level = 0;
    int depth = 0;
    unsigned steps = 0;
    Capture capture[maxCaptures];

    void step()
    {
        if (++steps % watchInterval == 0)
            ScriptLimits::check(L);
    }
};

// Counts the recursion of the matcher for as long as one call lasts.
struct Depth
{
    explicit Depth(MatchState* ms) : ms(ms)
    {
        if (++ms->depth > maxDepth)
            luaL_error(ms->L, "pattern too complex");
    }
    ~Depth() { --ms->depth; }
    MatchState* ms;
};

// Turns the digit of a back reference into an index: '1' gives 0. '0' gives -1 and is refused, as
// is a capture not yet opened or still unfinished.
int checkCapture(MatchState* ms, int l)
{
    l -= '1';
    if (l < 0 || l >= ms->level || ms->capture[l].len == captureUnfinished)
        return luaL_error(ms->L, "invalid capture index");
    return l;
}

int captureToClose(MatchState* ms)
{
    // The innermost open capture is closed first, so the search runs downwards. In "((a)b)" the
    // first ')' closes index 1; the second finds a length there, passes on and closes index 0.
    int level = ms->level;
    for (level--; level >= 0; level--)
        if (ms->capture[level].len == captureUnfinished)
            return level;
    return luaL_error(ms->L, "invalid pattern capture");
}

// Returns the position just behind one single-character item, which is where a repetition sign may
// stand.
const char* classEnd(MatchState* ms, const char* p)
{
    switch (*p++) {
    case escape:
        if (*p == '\0')
            luaL_error(ms->L, "malformed pattern (ends with '%%')");
        return p + 1;
    case '[':
        if (*p == '^')
            p++;
        // The body runs before the test for ']', so a ']' in first place is a member of the set:
        // "[]a]" ends at its second ']'.
        do {
            if (*p == '\0')
                luaL_error(ms->L, "malformed pattern (missing ']')");
            if (*(p++) == escape && *p != '\0')
                p++;
        } while (*p != ']');
        return p + 1;
    default:
        return p;
    }
}

// A capital letter negates its class, so 'D' accepts what 'd' rejects. A character that names no
// class stands for itself, so "%." matches just a dot.
bool matchClass(int c, int cl)
{
    bool result;
    switch (std::tolower(cl)) {
    case 'a': result = std::isalpha(c); break;
    case 'c': result = std::iscntrl(c); break;
    case 'd': result = std::isdigit(c); break;
    case 'l': result = std::islower(c); break;
    case 'p': result = std::ispunct(c); break;
    case 's': result = std::isspace(c); break;
    case 'u': result = std::isupper(c); break;
    case 'w': result = std::isalnum(c); break;
    case 'x': result = std::isxdigit(c); break;
    case 'z': result = c == 0; break;
    default: return cl == c;
    }
    return std::islower(cl) ? result : !result;
}

// p points at the '[' and ec at the closing ']'. sig is the answer for a character found in the
// set, false after '^'.
bool matchBracketClass(int c, const char* p, const char* ec)
{
    bool sig = true;
    if (*(p + 1) == '^') {
        sig = false;
        p++;
    }
    while (++p < ec) {
        if (*p == escape) {
            p++;
            if (matchClass(c, byte(*p)))
                return sig;
        } else if (*(p + 1) == '-' && p + 2 < ec) {
            // A range needs an upper bound before ec. In "[a-]" the '-' is the last member, so
            // this branch is not taken and '-' is compared as itself.
            p += 2;
            if (byte(*(p - 2)) <= c && c <= byte(*p))
                return sig;
        } else if (byte(*p) == c) {
            return sig;
        }
    }
    return !sig;
}

bool singleMatch(int c, const char* p, const char* ep)
{
    switch (*p) {
    case '.': return true;
    case escape: return matchClass(c, byte(*(p + 1)));
    case '[': return matchBracketClass(c, p, ep - 1);
    default: return byte(*p) == c;
    }
}

const char* match(MatchState* ms, const char* s, const char* p);

// p points at the two delimiters. For "%b()" on "(a(b)c)d" open goes 1, 2, 1, 0 and the result is
// the position of 'd'.
const char* matchBalance(MatchState* ms, const char* s, const char* p)
{
    if (*p == 0 || *(p + 1) == 0)
        luaL_error(ms->L, "unbalanced pattern");
    if (*s != *p)
        return nullptr;
    const int b = *p;
    const int e = *(p + 1);
    int open = 1;
    while (++s < ms->srcEnd) {
        ms->step();
        // The closing delimiter is tested first, so with two equal delimiters the next occurrence
        // ends the match instead of nesting.
        if (*s == e) {
            if (--open == 0)
                return s + 1;
        } else if (*s == b) {
            open++;
        }
    }
    return nullptr;
}

// Takes as many characters as fit, then gives them back one at a time until the rest matches. For
// ".*b" on "abcb", i starts at 4, where 'b' fails, and succeeds at 3.
const char* maxExpand(MatchState* ms, const char* s, const char* p, const char* ep)
{
    ptrdiff_t i = 0;
    while (s + i < ms->srcEnd && singleMatch(byte(*(s + i)), p, ep)) {
        ms->step();
        i++;
    }
    while (i >= 0) {
        if (const char* res = match(ms, s + i, ep + 1))
            return res;
        i--;
    }
    return nullptr;
}

// Tries the rest of the pattern first and takes one more character only when that fails, so the
// shortest repetition wins.
const char* minExpand(MatchState* ms, const char* s, const char* p, const char* ep)
{
    for (;;) {
        if (const char* res = match(ms, s, ep + 1))
            return res;
        if (s < ms->srcEnd && singleMatch(byte(*s), p, ep))
            s++;
        else
            return nullptr;
    }
}

const char* startCapture(MatchState* ms, const char* s, const char* p, int what)
{
    const int level = ms->level;
    if (level >= maxCaptures)
        luaL_error(ms->L, "too many captures");
    ms->capture[level].init = s;
    ms->capture[level].len = what;
    // The level must rise before the rest is matched, because a later ')' or back reference looks
    // the capture up there. A failure lowers it again, so the caller can try another way from
    // unchanged state.
    ms->level = level + 1;
    const char* res = match(ms, s, p);
    if (!res)
        ms->level--;
    return res;
}

const char* endCapture(MatchState* ms, const char* s, const char* p)
{
    const int l = captureToClose(ms);
    ms->capture[l].len = s - ms->capture[l].init;
    const char* res = match(ms, s, p);
    // Reopens the capture, since another attempt may close it at a different place.
    if (!res)
        ms->capture[l].len = captureUnfinished;
    return res;
}

const char* matchCapture(MatchState* ms, const char* s, int l)
{
    l = checkCapture(ms, l);
    // A position capture has length -2, which becomes a huge size_t here, so a back reference to
    // it does not match.
    const size_t len = size_t(ms->capture[l].len);
    if (size_t(ms->srcEnd - s) >= len && std::memcmp(ms->capture[l].init, s, len) == 0)
        return s + len;
    return nullptr;
}

const char* match(MatchState* ms, const char* s, const char* p)
{
    Depth depth(ms);
    // Items without a repetition continue in this loop rather than calling match again, so a long
    // literal pattern does not use up maxDepth.
    for (;;) {
        ms->step();
        switch (*p) {
        case '(':
            if (*(p + 1) == ')')
                return startCapture(ms, s, p + 2, capturePosition);
            return startCapture(ms, s, p + 1, captureUnfinished);
        case ')':
            return endCapture(ms, s, p + 1);
        case '\0':
            return s;
        case '$':
            // '$' is an anchor only as the last character of the pattern; elsewhere it is matched
            // as an ordinary character.
            if (*(p + 1) == '\0')
                return s == ms->srcEnd ? s : nullptr;
            break;
        case escape:
            if (*(p + 1) == 'b') {
                s = matchBalance(ms, s, p + 2);
                if (!s)
                    return nullptr;
                p += 4;
                continue;
            }
            if (*(p + 1) == 'f') {
                p += 2;
                if (*p != '[')
                    luaL_error(ms->L, "missing '[' after '%%f' in pattern");
                const char* ep = classEnd(ms, p);
                // The frontier "%f[set]" consumes nothing: it matches where the previous character
                // is outside the set and the current one inside. The start of the subject counts
                // as preceded by a zero byte, so "%f[%a]" matches before a leading letter.
                const char previous = s == ms->srcInit ? '\0' : *(s - 1);
                // At the end, *s is the terminating zero every Lua string has.
                if (matchBracketClass(byte(previous), p, ep - 1) || !matchBracketClass(byte(*s), p, ep - 1))
                    return nullptr;
                p = ep;
                continue;
            }
            if (std::isdigit(byte(*(p + 1)))) {
                s = matchCapture(ms, s, byte(*(p + 1)));
                if (!s)
                    return nullptr;
                p += 2;
                continue;
            }
            break;
        default:
            break;
        }
        // A single character class, possibly followed by a repetition.
        const char* ep = classEnd(ms, p);
        const bool m = s < ms->srcEnd && singleMatch(byte(*s), p, ep);
        switch (*ep) {
        case '?':
            // First tries with the character taken; if the rest fails, the loop goes on behind the
            // '?' without it.
            if (m)
                if (const char* res = match(ms, s + 1, ep + 1))
                    return res;
            p = ep + 1;
            continue;
        case '*':
            return maxExpand(ms, s, p, ep);
        case '+':
            return m ? maxExpand(ms, s + 1, p, ep) : nullptr;
        case '-':
            return minExpand(ms, s, p, ep);
        default:
            if (!m)
                return nullptr;
            s++;
            p = ep;
            continue;
        }
    }
}

// memmem with a look at the limits now and then: a search for a long needle
// of repeated characters in a haystack of them compares for a long time.
const char* findPlain(MatchState* ms, const char* s1, size_t l1, const char* s2, size_t l2)
{
    if (l2 == 0)
        return s1;
    if (l2 > l1)
        return nullptr;
    // From here l2 leaves out the needle's first byte, which memchr finds, and l1 counts the
    // possible start positions: lengths 10 and 3 give l2 = 2 and l1 = 8.
    l2--;
    l1 = l1 - l2;
    const char* init;
    while (l1 > 0 && (init = static_cast<const char*>(std::memchr(s1, *s2, l1))) != nullptr) {
        init++;
        // Counts one step per started block of 4096 bytes, so the cost of long comparisons shows
        // in the step count.
        for (size_t done = 0; done < l2; done += watchInterval)
            ms->step();
        if (std::memcmp(init, s2 + 1, l2) == 0)
            return init - 1;
        l1 -= size_t(init - s1);
        s1 = init;
    }
    return nullptr;
}

// Without captures in the pattern, index 0 means the whole match from s to e; a higher index is an
// error.
void pushOneCapture(MatchState* ms, int i, const char* s, const char* e)
{
    if (i >= ms->level) {
        if (i == 0)
            lua_pushlstring(ms->L, s, size_t(e - s));
        else
            luaL_error(ms->L, "invalid capture index");
        return;
    }
    const ptrdiff_t l = ms->capture[i].len;
    if (l == captureUnfinished)
        luaL_error(ms->L, "unfinished capture");
    if (l == capturePosition)
        lua_pushinteger(ms->L, ms->capture[i].init - ms->srcInit + 1);
    else
        lua_pushlstring(ms->L, ms->capture[i].init, size_t(l));
}

int pushCaptures(MatchState* ms, const char* s, const char* e)
{
    // find passes null for s, so a pattern without captures adds nothing to its two positions; the
    // other callers get the whole match.
    const int levels = (ms->level == 0 && s) ? 1 : ms->level;
    luaL_checkstack(ms->L, levels, "too many captures");
    for (int i = 0; i < levels; i++)
        pushOneCapture(ms, i, s, e);
    return levels;
}

ptrdiff_t relativePosition(ptrdiff_t pos, size_t len)
{
    if (pos < 0)
        pos += ptrdiff_t(len) + 1;
    return pos >= 0 ? pos : 0;
}

void begin(MatchState& ms, lua_State* L, const char* s, size_t length)
{
    ms.L = L;
    ms.srcInit = s;
    ms.srcEnd = s + length;
}

int findOrMatch(lua_State* L, bool find)
{
    size_t l1 = 0;
    size_t l2 = 0;
    const char* s = luaL_checklstring(L, 1, &l1);
    const char* p = luaL_checklstring(L, 2, &l2);
    // Converts Lua's position, counted from 1 or from the end, to an offset. For length 5, -3
    // becomes 3 and then offset 2; positions outside the text are clamped to 0 or the length.
    ptrdiff_t init = relativePosition(luaL_optinteger(L, 3, 1), l1) - 1;
    if (init < 0)
        init = 0;
    else if (size_t(init) > l1)
        init = ptrdiff_t(l1);
    MatchState ms;
    begin(ms, L, s, l1);
    if (find && (lua_toboolean(L, 4) || std::strpbrk(p, specials) == nullptr)) {
        if (const char* s2 = findPlain(&ms, s + init, l1 - size_t(init), p, l2)) {
            lua_pushinteger(L, s2 - s + 1);
            lua_pushinteger(L, lua_Integer(s2 - s + ptrdiff_t(l2)));
            return 2;
        }
    } else {
        const bool anchor = *p == '^';
        if (anchor)
            p++;
        const char* s1 = s + init;
        // The end of the text is also tried as a start, where an empty match is possible:
        // find("abc", "$") succeeds at offset 3 and returns 4 and 3.
        do {
            ms.level = 0;
            if (const char* res = match(&ms, s1, p)) {
                if (find) {
                    lua_pushinteger(L, s1 - s + 1);
                    lua_pushinteger(L, res - s);
                    return pushCaptures(&ms, nullptr, nullptr) + 2;
                }
                return pushCaptures(&ms, s1, res);
            }
        } while (s1++ < ms.srcEnd && !anchor);
    }
    lua_pushnil(L);
    return 1;
}

int strFind(lua_State* L)
{
    return findOrMatch(L, true);
}

int strMatch(lua_State* L)
{
    return findOrMatch(L, false);
}

// Upvalues 1 to 3 are the text, the pattern and the offset for the next search. After an empty
// match at the end the offset lies beyond srcEnd, so the following call returns nothing and ends
// the iteration.
int gmatchNext(lua_State* L)
{
    size_t ls = 0;
    const char* s = lua_tolstring(L, lua_upvalueindex(1), &ls);
    const char* p = lua_tostring(L, lua_upvalueindex(2));
    MatchState ms;
    begin(ms, L, s, ls);
    for (const char* src = s + size_t(lua_tointeger(L, lua_upvalueindex(3))); src <= ms.srcEnd; src++) {
        ms.level = 0;
        if (const char* e = match(&ms, src, p)) {
            lua_Integer next = e - s;
            if (e == src)
                next++;  // an empty match moves on by one
            lua_pushinteger(L, next);
            lua_replace(L, lua_upvalueindex(3));
            return pushCaptures(&ms, src, e);
        }
    }
    return 0;
}

int strGmatch(lua_State* L)
{
    luaL_checkstring(L, 1);
    luaL_checkstring(L, 2);
    // Drops extra arguments, so the text, the pattern and the offset 0 become the closure's three
    // upvalues in that order.
    lua_settop(L, 2);
    lua_pushinteger(L, 0);
    lua_pushcclosure(L, gmatchNext, 3);
    return 1;
}

void addString(MatchState* ms, luaL_Buffer* b, const char* s, const char* e)
{
    size_t l = 0;
    // The buffer may keep pieces on the Lua stack, so the replacement is read by its absolute
    // index 3, which they do not shift.
    const char* text = lua_tolstring(ms->L, 3, &l);
    for (size_t i = 0; i < l; i++) {
        if (text[i] != escape) {
            luaL_addchar(b, text[i]);
            continue;
        }
        i++;  // a final '%' reads the string's terminating zero, as Lua's does
        if (!std::isdigit(byte(text[i]))) {
            luaL_addchar(b, text[i]);
        } else if (text[i] == '0') {
            luaL_addlstring(b, s, size_t(e - s));
        } else {
            pushOneCapture(ms, text[i] - '1', s, e);
            luaL_addvalue(b);
        }
    }
}

void addValue(MatchState* ms, luaL_Buffer* b, const char* s, const char* e)
{
    lua_State* L = ms->L;
    switch (lua_type(L, 3)) {
    case LUA_TNUMBER:
    case LUA_TSTRING:
        addString(ms, b, s, e);
        return;
    case LUA_TFUNCTION: {
        lua_pushvalue(L, 3);
        const int n = pushCaptures(ms, s, e);
        lua_call(L, n, 1);
        break;
    }
    case LUA_TTABLE:
        pushOneCapture(ms, 0, s, e);
        lua_gettable(L, 3);
        break;
    }
    // A nil or false from the function or table keeps the matched text unchanged, though strGsub
    // still counts the match.
    if (!lua_toboolean(L, -1)) {
        lua_pop(L, 1);
        lua_pushlstring(L, s, size_t(e - s));
    } else if (!lua_isstring(L, -1)) {
        luaL_error(L, "invalid replacement value (a %s)", luaL_typename(L, -1));
    }
    luaL_addvalue(b);
}

int strGsub(lua_State* L)
{
    size_t srcl = 0;
    const char* src = luaL_checklstring(L, 1, &srcl);
    const char* p = luaL_checkstring(L, 2);
    const int tr = lua_type(L, 3);
    // By default there can be one match at each character and one at the end, hence length + 1.
    const int maxSubstitutions = luaL_optint(L, 4, int(srcl + 1));
    const bool anchor = *p == '^';
    if (anchor)
        p++;
    luaL_argcheck(L, tr == LUA_TNUMBER || tr == LUA_TSTRING || tr == LUA_TFUNCTION || tr == LUA_TTABLE, 3,
                  "string/function/table expected");
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    MatchState ms;
    begin(ms, L, src, srcl);
    int n = 0;
    while (n < maxSubstitutions) {
        ms.level = 0;
        const char* e = match(&ms, src, p);
        if (e) {
            n++;
            addValue(&ms, &b, src, e);
        }
        // After an empty match one character is copied, so the loop advances. For gsub("ab", "",
        // "-") this gives "-a-b-" and a count of 3.
        if (e && e > src)
            src = e;
        else if (src < ms.srcEnd)
            luaL_addchar(&b, *src++);
        else
            break;
        if (anchor)
            break;
    }
    // Whatever lies behind the last match, the limit or a single anchored attempt is copied
    // unchanged.
    luaL_addlstring(&b, src, size_t(ms.srcEnd - src));
    luaL_pushresult(&b);
    lua_pushinteger(L, n);
    return 2;
}

} // namespace

// Needs the string table on top of the stack and leaves it there; each setfield pops the function
// just pushed.
void replace(lua_State* L)
{
    const luaL_Reg functions[] = {
        {"find", strFind}, {"match", strMatch}, {"gmatch", strGmatch}, {"gsub", strGsub}, {nullptr, nullptr}};
    for (const luaL_Reg* f = functions; f->name; ++f) {
        lua_pushcfunction(L, f->func);
        lua_setfield(L, -2, f->name);
    }
}

} // namespace luapatterns
