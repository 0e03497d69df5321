#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

// The environment variables the loader reads: a variable's value by its name, in UTF-8; empty for
// one that is not set, which the loader takes for the same.
using platformEnvironment = std::function<std::string(std::string_view name)>;

// The process's own environment.
platformEnvironment systemEnvironment();
// An environment of the variables given and no others.
platformEnvironment environmentOf(std::map<std::string, std::string, std::less<>> variables);
