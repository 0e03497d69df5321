/*
 * Gives the loader its view of environment variables as a callable: systemEnvironment() asks the
 * process at each call, environmentOf() answers from a map it has taken over.
 */
#include "platform/loader/platformEnvironment.h"

#include <cstdlib>

#ifdef _WIN32
#include "platform/loader/utf8Path.h"
#endif

platformEnvironment systemEnvironment()
{
    return [](std::string_view name) -> std::string {
#ifdef _WIN32
        const wchar_t *value = _wgetenv(wideOf(name).c_str());
        return value ? wideText(value) : std::string();
#else
        const char *value = std::getenv(std::string(name).c_str());
        return value ? value : std::string();
#endif
    };
}

platformEnvironment environmentOf(std::map<std::string, std::string, std::less<>> variables)
{
    return [variables = std::move(variables)](std::string_view name) -> std::string {
        // The map's std::less<> comparator lets find() take the string_view without building a
        // string.
        const auto found = variables.find(name);
        return found != variables.end() ? found->second : std::string();
    };
}
