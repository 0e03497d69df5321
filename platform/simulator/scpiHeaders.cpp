/*
 * Matches a program header against a pattern by cutting both at ':' and walking the pieces side by
 * side. patternNodes turns the pattern into nodes with a short form and an optional flag, and
 * matches tries them in order, going back to skip an optional node when taking it leads nowhere.
 */
#include "platform/simulator/scpiHeaders.h"

#include <vector>

#include "platform/simulator/latin1Case.h"

namespace {

struct Node
{
    std::string_view longForm;
    std::string_view shortForm;
    bool optional = false;
};

std::vector<std::string_view> split(std::string_view text)
{
    std::vector<std::string_view> parts;
    for (std::size_t colon; (colon = text.find(':')) != std::string_view::npos;) {
        parts.push_back(text.substr(0, colon));
        text.remove_prefix(colon + 1);
    }
    parts.push_back(text);
    return parts;
}

// Brackets are recognised at the ends of the ':' pieces: "ERRor[:NEXT]" splits into "ERRor[" and
// "NEXT]", giving a required ERRor and an optional NEXT. A pattern that starts with "[:" yields a
// bare "[" first, which adds no node.
std::vector<Node> patternNodes(std::string_view pattern)
{
    std::vector<Node> nodes;
    bool optional = false;
    for (std::string_view part : split(pattern)) {
        // "[" ends the node before it; "]" ends the optional one.
        if (part.ends_with('[')) {
            part.remove_suffix(1);
            if (!part.empty())
                nodes.push_back({part, {}, optional});
            optional = true;
            continue;
        }
        const bool closes = part.ends_with(']');
        if (closes)
            part.remove_suffix(1);
        nodes.push_back({part, {}, optional});
        optional = optional && !closes;
    }
    // The short form stops before the first lower-case letter: "SYSTem" gives "SYST", while "*IDN"
    // has none, so its two forms are equal.
    for (Node &node : nodes) {
        std::size_t upper = 0;
        while (upper < node.longForm.size()
               && !(node.longForm[upper] >= 'a' && node.longForm[upper] <= 'z'))
            ++upper;
        node.shortForm = node.longForm.substr(0, upper);
    }
    return nodes;
}

bool matchesNode(std::string_view mnemonic, const Node &node)
{
    return equalIgnoringCase(mnemonic, node.shortForm)
           || equalIgnoringCase(mnemonic, node.longForm);
}

bool matches(const std::vector<std::string_view> &mnemonics, std::size_t m,
             const std::vector<Node> &nodes, std::size_t n)
{
    if (n == nodes.size())
        return m == mnemonics.size();
    if (m < mnemonics.size() && matchesNode(mnemonics[m], nodes[n])
        && matches(mnemonics, m + 1, nodes, n + 1))
        return true;
    return nodes[n].optional && matches(mnemonics, m, nodes, n + 1);
}

bool takeQuery(std::string_view *text)
{
    if (!text->ends_with('?'))
        return false;
    text->remove_suffix(1);
    return true;
}

} // namespace

bool matchesScpiHeader(std::string_view header, std::string_view pattern)
{
    if (header.starts_with(':'))
        header.remove_prefix(1);
    // Both calls run whatever the first returns, so the '?' is gone from both texts before they
    // are split.
    if (takeQuery(&header) != takeQuery(&pattern) || header.empty())
        return false;
    return matches(split(header), 0, patternNodes(pattern), 0);
}
