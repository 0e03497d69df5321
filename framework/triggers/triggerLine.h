#pragma once

// A line of a trigger group: the group's number (0 to 15) and the line's index in it.
struct triggerLine
{
    int group = 0;
    int line = 0;
};
