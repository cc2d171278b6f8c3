/*
 * Converts text between Lua's counted byte strings and QString; lengths are passed both ways, so
 * embedded zero bytes survive.
 */
#include "scripting/binding/luaconvert.h"

#include <QByteArray>
#include <QStringDecoder>

namespace lua {

QString toQString(lua_State* L, int index)
{
    size_t length = 0;
    const char* bytes = lua_tolstring(L, index, &length);
    if (!bytes)
        return QString();
    // A leading byte-order mark is text like any other here.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8.decode(QByteArrayView(bytes, qsizetype(length)));
    // One bad sequence switches the whole string to Latin-1: bytes C3 A9 decode as one character,
    // but a lone E9 ends up here.
    if (utf8.hasError())
        return QString::fromLatin1(bytes, qsizetype(length));
    return text;
}

void pushQString(lua_State* L, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    lua_pushlstring(L, bytes.constData(), size_t(bytes.size()));
}

} // namespace lua
