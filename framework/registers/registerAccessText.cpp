/*
 * Turns the access enums into their description words by a linear search through the header's
 * tables; a value without an entry, such as none, gives a null QString.
 */
#include "framework/registers/registerAccessText.h"

namespace {

template <class Value, std::size_t N>
QString nameIn(const std::pair<const char *, Value> (&names)[N], Value value)
{
    for (const auto &[name, named] : names)
        if (named == value)
            return QString::fromLatin1(name);
    return {};
}

} // namespace

QString accessName(registerAccess access)
{
    return nameIn(accessNames, access);
}

QString modifiedWriteName(modifiedWriteValue value)
{
    return nameIn(modifiedWriteNames, value);
}

QString readActionName(readActionValue value)
{
    return nameIn(readActionNames, value);
}
