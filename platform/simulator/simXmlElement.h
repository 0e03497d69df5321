#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// An element of a small XML document, as far as the simulator reads its cards' register
// descriptions: names without their namespace prefix, character data and child elements. The
// declaration, comments and attributes are passed over; nothing else of XML is read.
struct simXmlElement
{
    std::string name;
    std::string text; // the element's own character data, the five predefined entities resolved
    std::vector<simXmlElement> children;

    const simXmlElement *child(std::string_view childName) const;
    // Nothing for a malformed document, or one nested deeper than a description is.
    static std::optional<simXmlElement> parse(std::string_view document);
};
