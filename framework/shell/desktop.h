#pragma once

class QRect;
class QSize;
class QWidget;

// Moves the widget, keeping its size, to the centre of the primary screen.
void centerOnDesktop(QWidget *widget);

// Where a window of `size` (its frame included) goes beside `anchor` within `available`: to its
// right, else its left, below or above it, narrower or lower down to `least` where the room
// there is smaller; where no side has room, on `available` where it covers the least of `anchor`.
QRect besideRect(const QRect &anchor, QSize size, QSize least, const QRect &available);
// Moves a window not yet shown beside the window of `anchor`, on that window's screen, and shrinks
// it to the room there.
void placeBeside(QWidget *window, const QWidget *anchor);
