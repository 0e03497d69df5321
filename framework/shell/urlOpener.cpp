#include "framework/shell/urlOpener.h"

#include <QUrl>
#include <cstdio>

#ifdef Q_OS_WIN
#include <shellapi.h>
#include <windows.h>
#else
#include <QDesktopServices>
#endif

namespace {
std::function<void(const QString &)> installedOpener;

void openWithDesktop(const QString &address)
{
#ifdef Q_OS_WIN
    ShellExecuteW(nullptr, nullptr, reinterpret_cast<LPCWSTR>(address.utf16()), nullptr, nullptr,
                  SW_SHOWNORMAL);
#else
    QDesktopServices::openUrl(QUrl(address));
#endif
}

// Whatever host text the instrument reports, only an http address is ever handed on; the bare
// scheme (a host query that returned nothing) stays acceptable.
bool isHttpAddress(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    return url.isValid() && url.scheme() == QLatin1String("http");
}
} // namespace

void openUrlInShell(const QString &address)
{
    if (!isHttpAddress(address)) {
        std::printf("Not opened: [%s] is not an http address.\n", qPrintable(address));
        std::fflush(stdout);
        return;
    }
    if (installedOpener)
        installedOpener(address);
    else
        openWithDesktop(address);
}

void setUrlOpener(std::function<void(const QString &)> opener)
{
    installedOpener = std::move(opener);
}

void openWebInterfaceAt(const QString &host)
{
    const QUrl url(QStringLiteral("http://%1").arg(host));
    openUrlInShell(QString::fromLatin1(url.toEncoded()));
}
