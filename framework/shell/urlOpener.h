#pragma once

#include <QString>
#include <functional>

// Hands the address to the desktop's default browser through the opener in force. Only a valid
// http address is handed on; anything else is refused with a line on standard output.
void openUrlInShell(const QString &address);

// Replaces the opener (tests record the address instead of opening it); an empty function brings
// back the desktop's own (Windows: ShellExecuteW, elsewhere QDesktopServices::openUrl). An opener
// answers whether a browser took the address.
void setUrlOpener(std::function<bool(const QString &)> opener);

// Opens a carrier's web interface: "http://" and the host text, in QUrl's encoded form. When no
// browser can be started, a warning gives the address to copy into one.
void openWebInterfaceAt(const QString &host);
