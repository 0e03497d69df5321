/*
 * Places windows on the screen. placeBeside() gathers the sizes from the widgets, frames included,
 * and leaves the choice to besideRect(), which works on rectangles alone. That one builds a
 * candidate for each of the four sides, pushes it into the available area and keeps the one that
 * hides the least of the anchor.
 */
#include "framework/shell/desktop.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace {

// Moves without resizing. Left and top are settled last, so a rectangle larger than the area keeps
// its top left corner inside and sticks out at the right or bottom.
QRect movedInto(QRect rect, const QRect &available)
{
    rect.moveRight(std::min(rect.right(), available.right()));
    rect.moveLeft(std::max(rect.left(), available.left()));
    rect.moveBottom(std::min(rect.bottom(), available.bottom()));
    rect.moveTop(std::max(rect.top(), available.top()));
    return rect;
}

qint64 coveredArea(const QRect &rect, const QRect &anchor)
{
    const QRect covered = rect & anchor;
    return covered.isEmpty() ? 0 : qint64(covered.width()) * covered.height();
}

} // namespace

void centerOnDesktop(QWidget *widget)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect desktop = screen->geometry();
    widget->move((desktop.width() - widget->width()) / 2,
                 (desktop.height() - widget->height()) / 2);
}

QRect besideRect(const QRect &anchor, QSize size, QSize least, const QRect &available)
{
    // These two lines ensure least <= size <= available, and std::clamp below needs its lower
    // bound not to exceed its upper one.
    size = size.boundedTo(available.size());
    least = least.boundedTo(size);
    // The room on one side, as much of it as the window takes.
    const auto taken = [](int room, int wanted, int smallest) {
        // With 500 wanted and 300 the smallest, a room of 400 gives 400, 900 gives 500 and 100
        // gives 300, which overlaps the anchor once it is moved in.
        return std::clamp(room, smallest, wanted);
    };
    // QRect::right() is the last column inside, so the difference is the exact number of free
    // columns: 1919 - 999 leaves 920.
    const int right = taken(available.right() - anchor.right(), size.width(), least.width());
    const int left = taken(anchor.left() - available.left(), size.width(), least.width());
    const int below = taken(available.bottom() - anchor.bottom(), size.height(), least.height());
    const int above = taken(anchor.top() - available.top(), size.height(), least.height());
    const QRect sides[] = {
        {anchor.right() + 1, anchor.top(), right, size.height()},
        {anchor.left() - left, anchor.top(), left, size.height()},
        {anchor.left(), anchor.bottom() + 1, size.width(), below},
        {anchor.left(), anchor.top() - above, size.width(), above},
    };
    QRect best = movedInto(sides[0], available);
    for (const QRect &side : sides) {
        const QRect rect = movedInto(side, available);
        // Strictly less, so on a tie the earlier side in the list wins.
        if (coveredArea(rect, anchor) < coveredArea(best, anchor))
            best = rect;
    }
    return best;
}

void placeBeside(QWidget *window, const QWidget *anchor)
{
    const QWidget *panel = anchor->window();
    const QScreen *screen = panel->screen();
    if (!screen)
        return;
    // The layout sets the window's minimum size, which no shrinking goes below.
    if (QLayout *layout = window->layout())
        layout->activate();
    // A window not shown yet has no frame; it will get one like the panel's.
    const QSize frame = panel->frameGeometry().size() - panel->geometry().size();
    const QSize least = window->minimumSizeHint().expandedTo(window->minimumSize());
    const QRect placed = besideRect(panel->frameGeometry(), window->size() + frame, least + frame,
                                    screen->availableGeometry());
    // resize() counts without the frame while move() places the frame's corner, so the frame is
    // taken off only here.
    window->resize(placed.size() - frame);
    window->move(placed.topLeft());
}
