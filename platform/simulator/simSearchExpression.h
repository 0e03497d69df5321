#pragma once

#include <bitset>
#include <string_view>
#include <vector>

// A VISA search expression, matched against a whole resource name (Latin-1) regardless of case:
// '?' any one character, '*' and '+' repeat what precedes (zero or more, one or more times),
// '[...]' a set ('^' first negates it, "a-z" is a range), '|' and parentheses as usual, '\' takes
// the next character literally. An expression that breaks this grammar (nothing to repeat, an
// unmatched bracket or parenthesis, an empty set, a reversed range, groups nested more than 250
// deep) or that holds an attribute filter ('{') is not valid, and matches nothing.
//
// The expression becomes an automaton whose states are all followed at once, so a match takes at
// most the name's length times the expression's, whatever the expression.
class simSearchExpression
{
public:
    explicit simSearchExpression(std::string_view expression);

    bool isValid() const { return d_start >= 0; }
    bool matches(std::string_view name) const;

private:
    using Characters = std::bitset<256>;

    struct State
    {
        enum class Kind {
            Character, // takes one character of the set to `next`
            Fork,      // goes on to `next` and to `other` (when there is one) without taking any
            Match,
        };
        Kind kind;
        Characters characters{};
        int next = -1;
        int other = -1;
    };
    class Parser;
    // What a match works with: the states reached after the current character (`following`),
    // the round each state was last reached in, and the forks still to follow.
    struct Scratch
    {
        std::vector<int> following;
        std::vector<int> marks;
        std::vector<int> pending;
    };

    // Adds the state to scratch.following with every state its forks reach, once a round.
    void follow(int state, Scratch &scratch, int round) const;

    std::vector<State> d_states;
    int d_start = -1;
};
