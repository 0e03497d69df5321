/*
 * Matches names against a search expression, ignoring case. The constructor has Parser turn the
 * text into an automaton of character, fork and match states in d_states; matches then walks the
 * name once, holding the set of states reachable so far, while follow resolves the forks between
 * characters. Tracking a set avoids backtracking, so the work is bounded by name length times
 * number of states. An expression that does not parse leaves no states behind.
 */
#include "platform/simulator/simSearchExpression.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/simulator/latin1Case.h"

// Recursive descent over the expression, building the automaton from pieces whose loose ends are
// tied to what follows them:
//   alternatives := sequence ('|' sequence)*
//   sequence     := (item ('*' | '+')?)*
//   item         := '?' | '\' character | '[' set ']' | '(' alternatives ')' | character
class simSearchExpression::Parser
{
public:
    Parser(std::string_view text, std::vector<State> &states) : d_text(text), d_states(states) { }

    // The start state, or nothing when the whole text is not one expression.
    std::optional<int> automaton()
    {
        const std::optional<Piece> whole = alternatives();
        // Text left over here starts with an unpaired ')', as in "a)", at which sequence stops.
        if (!whole || !atEnd())
            return std::nullopt;
        tie(*whole, add({State::Kind::Match}));
        return whole->start;
    }

private:
    static constexpr int deepestNesting = 250;

    // Part of the automaton: where it starts, and the links still to be tied to what follows
    // (a state and whether it is its `other`).
    struct Piece
    {
        // States are named by index, not by pointer, since adding one can move the vector's
        // contents.
        int start;
        std::vector<std::pair<int, bool>> ends;
    };

    bool atEnd() const { return d_at == d_text.size(); }
    char next() const { return d_text[d_at]; }

    int add(State state)
    {
        d_states.push_back(state);
        return int(d_states.size() - 1);
    }

    void tie(const Piece &piece, int target)
    {
        for (const auto &[state, other] : piece.ends)
            (other ? d_states[size_t(state)].other : d_states[size_t(state)].next) = target;
    }

    Piece single(State state)
    {
        const int added = add(state);
        return {added, {{added, false}}};
    }

    Piece characters(Characters set) { return single({State::Kind::Character, set}); }

    static void addEitherCase(Characters &set, char c)
    {
        for (const char variant : {c, latin1Upper(c), latin1Lower(c)})
            set.set(static_cast<unsigned char>(variant));
    }

    Piece character(char c)
    {
        Characters set;
        addEitherCase(set, c);
        return characters(set);
    }

    std::optional<Piece> alternatives()
    {
        std::optional<Piece> whole = sequence();
        while (whole && !atEnd() && next() == '|') {
            ++d_at;
            std::optional<Piece> branch = sequence();
            if (!branch)
                return std::nullopt;
            // Both branches' ends are pooled so that one later tie joins them. Further branches
            // nest the forks: "a|b|c" becomes fork(fork(a, b), c).
            const int fork =
                add({.kind = State::Kind::Fork, .next = whole->start, .other = branch->start});
            whole->ends.insert(whole->ends.end(), branch->ends.begin(), branch->ends.end());
            whole->start = fork;
        }
        return whole;
    }

    std::optional<Piece> sequence()
    {
        std::optional<Piece> whole;
        while (!atEnd() && next() != '|' && next() != ')') {
            std::optional<Piece> part = item();
            // One repeat sign is taken per item; in "a**" the second star reaches item(), which
            // refuses it.
            if (part && !atEnd() && (next() == '*' || next() == '+'))
                part = repeated(*part, d_text[d_at++] == '+');
            if (!part)
                return std::nullopt;
            if (whole) {
                tie(*whole, part->start);
                whole->ends = std::move(part->ends);
            } else {
                whole = std::move(part);
            }
        }
        // The empty sequence takes no character.
        return whole ? whole : single({State::Kind::Fork});
    }

    // The piece again and again: a fork back into it or on, after it ('+') or before it ('*').
    Piece repeated(const Piece &piece, bool atLeastOnce)
    {
        // For "a+" the start is a itself, so one pass is forced; for "a*" it is the fork, whose
        // loose `other` link can bypass a.
        const int fork = add({.kind = State::Kind::Fork, .next = piece.start});
        tie(piece, fork);
        return {atLeastOnce ? piece.start : fork, {{fork, true}}};
    }

    std::optional<Piece> item()
    {
        const char c = d_text[d_at++];
        switch (c) {
        case '*':
        case '+': return std::nullopt; // nothing to repeat
        case '?': return characters(Characters().set());
        // A backslash that ends the text stands for itself.
        case '\\': return character(atEnd() ? c : d_text[d_at++]);
        case '[': return set();
        case '(': return group();
        default: return character(c);
        }
    }

    std::optional<Piece> group()
    {
        // Each level recurses through alternatives, sequence and item, so the limit bounds the
        // call stack. A failure ends the whole parse, so the depth need not be restored then.
        if (++d_depth > deepestNesting)
            return std::nullopt;
        const std::optional<Piece> inside = alternatives();
        if (!inside || atEnd() || next() != ')')
            return std::nullopt;
        ++d_at;
        --d_depth;
        return inside;
    }

    // After its '[': the characters up to the next ']', taken literally but for a leading '^'
    // and the ranges.
    std::optional<Piece> set()
    {
        // The first ']' closes the set even right after '[' or '^', so "[]" and "[^]" come out
        // empty and are refused.
        const std::size_t close = d_text.find(']', d_at);
        if (close == std::string_view::npos)
            return std::nullopt;
        std::string_view members = d_text.substr(d_at, close - d_at);
        d_at = close + 1;
        const bool negated = members.starts_with('^');
        if (negated)
            members.remove_prefix(1);
        if (members.empty())
            return std::nullopt;
        Characters set;
        for (std::size_t i = 0; i < members.size(); ++i) {
            const auto first = static_cast<unsigned char>(members[i]);
            // A '-' makes a range only between two characters: "[a-c]" is a, b and c, while "[a-]"
            // is a and '-'.
            const bool range = i + 2 < members.size() && members[i + 1] == '-';
            const auto last = range ? static_cast<unsigned char>(members[i += 2]) : first;
            if (last < first)
                return std::nullopt;
            // The counter is wider than a character, so a range ending at 255 still terminates.
            for (unsigned c = first; c <= last; ++c)
                addEitherCase(set, char(c));
        }
        // Inverted after both cases went in, so "[^a]" refuses 'A' as well.
        return characters(negated ? ~set : set);
    }

    std::string_view d_text;
    std::vector<State> &d_states;
    std::size_t d_at = 0;
    int d_depth = 0;
};

simSearchExpression::simSearchExpression(std::string_view expression)
{
    // Refused anywhere in the text, even after a backslash or within a set.
    if (expression.find('{') != std::string_view::npos)
        return;
    if (const std::optional<int> start = Parser(expression, d_states).automaton())
        d_start = *start;
    else
        d_states.clear();
}

// Adds to scratch.following the states other than forks that can be reached from `state` without
// taking a character. A mark equal to `round` means already visited, so a state enters once per
// round and fork loops, as in "()*", end. A new round number saves clearing the marks.
void simSearchExpression::follow(int state, Scratch &scratch, int round) const
{
    std::vector<int> &pending = scratch.pending;
    pending.assign(1, state);
    while (!pending.empty()) {
        const int current = pending.back();
        pending.pop_back();
        if (current < 0 || scratch.marks[size_t(current)] == round)
            continue;
        scratch.marks[size_t(current)] = round;
        const State &s = d_states[size_t(current)];
        if (s.kind == State::Kind::Fork) {
            pending.push_back(s.other);
            pending.push_back(s.next);
        } else {
            scratch.following.push_back(current);
        }
    }
}

bool simSearchExpression::matches(std::string_view name) const
{
    if (!isValid())
        return false;
    Scratch scratch;
    scratch.marks.assign(d_states.size(), -1);
    std::vector<int> current;
    follow(d_start, scratch, 0);
    current.swap(scratch.following);
    // "a+" has states 0 (a), 1 (fork to 0 and 2) and 2 (match). On "aa" the set goes {0}, {0, 2},
    // {0, 2} and matches; on "ab" the b leaves it empty.
    for (std::size_t i = 0; i < name.size() && !current.empty(); ++i) {
        scratch.following.clear();
        for (const int state : current) {
            const State &s = d_states[size_t(state)];
            if (s.kind == State::Kind::Character
                && s.characters.test(static_cast<unsigned char>(name[i])))
                follow(s.next, scratch, int(i) + 1);
        }
        current.swap(scratch.following);
    }
    // A match state reached earlier was dropped by the next character, so only a match of the
    // whole name counts.
    return std::ranges::any_of(
        current, [&](int state) { return d_states[size_t(state)].kind == State::Kind::Match; });
}
