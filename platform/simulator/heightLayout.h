#pragma once

#include <array>
#include <cstddef>

#include "platform/visa.h"

// Height layout: word k of every element, least significant first, lies on plane k. These move
// elements into their planes' runs and back in one pass over the elements; 32-bit elements use
// two planes, 64-bit ones four.
template <typename Element>
constexpr std::size_t heightPlanes = sizeof(Element) / 2;

template <typename Element>
using PlaneRuns = std::array<ViUInt16 *, heightPlanes<Element>>;
template <typename Element>
using ConstPlaneRuns = std::array<const ViUInt16 *, heightPlanes<Element>>;

template <typename Element>
void splitPlanes(const PlaneRuns<Element> &planes, const Element *elements, std::size_t count);
template <typename Element>
void joinPlanes(Element *elements, const ConstPlaneRuns<Element> &planes, std::size_t count);
