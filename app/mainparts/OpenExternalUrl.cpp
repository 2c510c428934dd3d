#include "app/mainparts/OpenExternalUrl.h"

#include <QDesktopServices>
#include <QUrl>

bool openExternalUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}
