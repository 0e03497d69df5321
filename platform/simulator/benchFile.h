#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/simulator/simBenchSetup.h"

// Reads a bench from its JSON text (UTF-8); on a fault, nothing and the fault in *error, on one
// line.
std::optional<simBenchSetup> parseBench(std::string_view json, std::string *error);

// The bench that serves when no bench file is named.
std::string_view defaultBenchJson();

// The bench of the file: an empty bench, and the fault naming the file in *error (one line),
// when the file is not a regular file, is larger than 16 MiB, cannot be read or is malformed.
simBenchSetup benchFromFile(const std::string &path, std::string *error);

// The bench that HX_SIM_BENCH names, or the default bench when it is unset or empty. A faulty
// file is reported on standard error and gives an empty bench.
simBenchSetup benchFromEnvironment();
