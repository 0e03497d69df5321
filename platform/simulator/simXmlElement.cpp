/*
 * Reads a small XML text into a tree of simXmlElement in one forward pass. The parser's only state
 * is the view of what is left to read, and parsing advances by cutting consumed text off its
 * front. The root is read by element(), which calls itself for each child; a failure at any level
 * comes back as nullopt through all the levels above, so no half-read tree gets out. Names and
 * text are copied into the tree, so it may outlive the document it was read from.
 */
#include "platform/simulator/simXmlElement.h"

#include <array>
#include <utility>

namespace {

// Bounds the recursion of element(). The root has depth 0, so 33 nested levels are read and an
// element at depth 33 fails the whole document.
constexpr int deepest = 32;

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

class Parser
{
public:
    explicit Parser(std::string_view document) : d_rest(document) { }

    std::optional<simXmlElement> document()
    {
        skipMisc();
        std::optional<simXmlElement> root = element(0);
        skipMisc();
        // Whatever is left here, such as a second root or a comment that never closes, makes the
        // document malformed.
        if (!root || !d_rest.empty())
            return std::nullopt;
        return root;
    }

private:
    // Leaves the view as it was when the end is missing, so skipMisc() stops there instead of
    // looping.
    bool skipPast(std::string_view end)
    {
        const size_t found = d_rest.find(end);
        if (found == std::string_view::npos)
            return false;
        d_rest.remove_prefix(found + end.size());
        return true;
    }

    // Whitespace, the declaration and comments between elements.
    void skipMisc()
    {
        for (;;) {
            while (!d_rest.empty() && isSpace(d_rest.front()))
                d_rest.remove_prefix(1);
            if (d_rest.starts_with("<?") && skipPast("?>"))
                continue;
            if (d_rest.starts_with("<!--") && skipPast("-->"))
                continue;
            return;
        }
    }

    // Cuts up to the first colon, so an end tag matches its start tag even under another prefix.
    // May return an empty name, which element() refuses in a start tag.
    std::string name()
    {
        size_t end = 0;
        while (end < d_rest.size() && !isSpace(d_rest[end]) && d_rest[end] != '/'
               && d_rest[end] != '>')
            ++end;
        std::string_view qualified = d_rest.substr(0, end);
        d_rest.remove_prefix(end);
        if (const size_t colon = qualified.find(':'); colon != std::string_view::npos)
            qualified.remove_prefix(colon + 1);
        return std::string(qualified);
    }

    // Past the attributes to the end of the start tag; true when the element is empty ("/>").
    std::optional<bool> endOfStartTag()
    {
        // Holds the quote character that opened an attribute value, so that a '>' or the other
        // kind of quote inside the value does not end the tag.
        char quote = 0;
        for (size_t i = 0; i < d_rest.size(); ++i) {
            const char c = d_rest[i];
            if (quote) {
                quote = c == quote ? 0 : quote;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                const bool empty = i > 0 && d_rest[i - 1] == '/';
                d_rest.remove_prefix(i + 1);
                return empty;
            }
        }
        return std::nullopt;
    }

    // Resolves entities in a single pass and never rescans what it has written: "&amp;lt;" gives
    // "&lt;", not '<'.
    static void appendText(std::string &text, std::string_view raw)
    {
        static constexpr std::array<std::pair<std::string_view, char>, 5> entities{
            {{"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}}};
        while (!raw.empty()) {
            bool resolved = false;
            for (const auto &[entity, character] : entities) {
                if (raw.starts_with(entity)) {
                    text += character;
                    raw.remove_prefix(entity.size());
                    resolved = true;
                    break;
                }
            }
            // An '&' that starts none of the five entities is kept as plain text.
            if (!resolved) {
                text += raw.front();
                raw.remove_prefix(1);
            }
        }
    }

    std::optional<simXmlElement> element(int depth)
    {
        if (depth > deepest || !d_rest.starts_with('<'))
            return std::nullopt;
        d_rest.remove_prefix(1);
        simXmlElement made;
        made.name = name();
        const std::optional<bool> empty = endOfStartTag();
        if (made.name.empty() || !empty)
            return std::nullopt;
        if (*empty)
            return made;
        for (;;) {
            const size_t tag = d_rest.find('<');
            if (tag == std::string_view::npos)
                return std::nullopt;
            // Text before, between and after the children is joined in one string, whitespace
            // included; a comment in the middle leaves no gap.
            appendText(made.text, d_rest.substr(0, tag));
            d_rest.remove_prefix(tag);
            if (d_rest.starts_with("<!--")) {
                if (!skipPast("-->"))
                    return std::nullopt;
            } else if (d_rest.starts_with("</")) {
                d_rest.remove_prefix(2);
                // The name must be read first: it moves the view to what skipPast() then searches
                // for '>'.
                if (name() != made.name || !skipPast(">"))
                    return std::nullopt;
                return made;
            } else {
                std::optional<simXmlElement> child = element(depth + 1);
                if (!child)
                    return std::nullopt;
                made.children.push_back(std::move(*child));
            }
        }
    }

    std::string_view d_rest;
};

} // namespace

// Finds the first child of that name, or null. The pointer leads into `children` and is good only
// while that vector stays unchanged.
const simXmlElement *simXmlElement::child(std::string_view childName) const
{
    for (const simXmlElement &candidate : children) {
        if (candidate.name == childName)
            return &candidate;
    }
    return nullptr;
}

std::optional<simXmlElement> simXmlElement::parse(std::string_view document)
{
    return Parser(document).document();
}
