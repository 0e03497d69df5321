/*
 * Checks an address and passes it to a browser, through a replaceable function or the desktop.
 * Both public open functions go through handToBrowser, whose three-way answer separates a refused
 * address from a browser that did not start; only openWebInterfaceAt acts on the difference.
 */
#include "framework/shell/urlOpener.h"

#include <QUrl>
#include <cstdio>

#ifdef Q_OS_WIN
#include <shellapi.h>
#include <windows.h>
#else
#include <QDesktopServices>
#endif

#include "framework/shell/messageBoxes.h"

namespace {
// Shared by both open functions; while it is empty, openWithDesktop is used.
std::function<bool(const QString &)> installedOpener;

bool openWithDesktop(const QString &address)
{
#ifdef Q_OS_WIN
    // Above 32 is success.
    const HINSTANCE result =
        ShellExecuteW(nullptr, nullptr, reinterpret_cast<LPCWSTR>(address.utf16()), nullptr,
                      nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(result) > 32;
#else
    return QDesktopServices::openUrl(QUrl(address));
#endif
}

// Whatever host text the instrument reports, only an http address is ever handed on; the bare
// scheme (a host query that returned nothing) stays acceptable.
bool isHttpAddress(const QString &address)
{
    // StrictMode makes malformed text invalid instead of repairing it, and the scheme must be
    // exactly http, so https is refused too.
    const QUrl url(address, QUrl::StrictMode);
    return url.isValid() && url.scheme() == QLatin1String("http");
}

enum class handedOn { refused, noBrowser, opened };

handedOn handToBrowser(const QString &address)
{
    if (!isHttpAddress(address)) {
        std::printf("Not opened: [%s] is not an http address.\n", qPrintable(address));
        std::fflush(stdout);
        return handedOn::refused;
    }
    const bool opened = installedOpener ? installedOpener(address) : openWithDesktop(address);
    return opened ? handedOn::opened : handedOn::noBrowser;
}
} // namespace

void openUrlInShell(const QString &address)
{
    handToBrowser(address);
}

void setUrlOpener(std::function<bool(const QString &)> opener)
{
    installedOpener = std::move(opener);
}

void openWebInterfaceAt(const QString &host)
{
    // toEncoded gives plain ASCII, so reading it as Latin-1 loses nothing.
    const QString address =
        QString::fromLatin1(QUrl(QStringLiteral("http://%1").arg(host)).toEncoded());
    // A refused address brings up no box, only the line handToBrowser printed.
    if (handToBrowser(address) == handedOn::noBrowser)
        showWarning(QStringLiteral("No web browser could be started for the web interface.\n"
                                   "Copy its address into a browser:\n%1")
                        .arg(address));
}
