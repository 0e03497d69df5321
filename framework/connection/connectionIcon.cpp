/*
 * Builds the icon from XPM text compiled into the program; QPixmap needs the QGuiApplication to
 * exist before the call.
 */
#include "framework/connection/connectionIcon.h"

#include <QPixmap>

namespace {
// The first string gives columns, rows, colours and characters per pixel; the colour entries and
// then the pixel rows must match it.
const char *const connectionXpm[] = {
    "16 16 5 1",        "c c #ffffff",      "b c #0000ff",      "# c #808080",
    "a c #ff0000",      ". c None",         "########....aaa.", "#########..aaaaa",
    "##########.aaaaa", "#########..aaaaa", "########....aaa.", "................",
    ".bbb....########", "bbbbb..#########", "bbbbb.##########", "bbbbb..#########",
    ".bbb....########", "................", "c..cc.cc.c.cc.cc", "cc.cc.c..c.cc.c.",
    "cc.cc..c.c.c..c.", "cc.cc.cc.c.cc.cc",
};
} // namespace

QIcon connectionIcon()
{
    return QIcon(QPixmap(connectionXpm));
}
