/*
 * Holds the namespace name of IP-XACT 1685-2014 XML elements.
 */
#pragma once

#include <QLatin1StringView>

inline constexpr QLatin1StringView
    ipxactNamespace("http://www.accellera.org/XMLSchema/IPXACT/1685-2014");
