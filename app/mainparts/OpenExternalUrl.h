// The one way the shell opens web pages and local help pages: the desktop's
// default handler for the address, and for the help page a window of the
// program's own where the desktop has none.
#pragma once

#include <functional>

class QString;
class QUrl;
class QWidget;

// Hands the address to the desktop (a local file opens in its default
// application, the help page in the browser); whether it was accepted.
bool openExternalUrl(const QUrl& url);

// Opens the help page at `path` through `open` (the desktop's browser); when
// that is refused, which is what a desktop without a browser or launcher
// does, shows the page in a window of its own that also says where the page
// is, and with no page at all, a message saying so (neither is modal). The window is parented
// to `parent` and deletes itself when closed.
void openHelpPage(QWidget* parent, const QString& path,
                  const std::function<bool(const QUrl&)>& open = openExternalUrl);
