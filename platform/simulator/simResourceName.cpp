/*
 * Joins the parts of a resource name with "::", and upper-cases the result so that differences in
 * case vanish.
 */
#include "platform/simulator/simResourceName.h"

#include "platform/simulator/latin1Case.h"

std::string simResourceName::expanded() const
{
    std::string name = interfaceName + std::to_string(board);
    for (const std::string &part : address)
        name += "::" + part;
    return name + "::" + resourceClass;
}

std::string simResourceName::canonical() const
{
    return latin1Upper(expanded());
}
