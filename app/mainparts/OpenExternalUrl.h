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

// Whether the desktop has a web browser to show a page in: a program named
// by BROWSER (commands separated by colons, as the desktop's launcher reads
// it), the default application for web pages that xdg-mime names with its
// desktop entry and program installed, or the system's x-www-browser. False
// only when the desktop could be asked and has none; without xdg-mime to ask,
// the launcher is left to decide.
bool desktopHasWebBrowser();

// The address handed to the desktop only where it has a web browser; false
// otherwise, as when the desktop refuses it. The launcher itself cannot be
// relied on to refuse: it accepts the address once it has started, and only
// then finds nothing to show it with.
bool openInWebBrowser(const QUrl& url);

// Opens a web page in the desktop's browser through `open`; where nothing
// can show it, a message gives the address for the user to select and copy
// into a browser of their own (not modal, parented to `parent`, deleted
// when closed). The address is never handed to anything else.
void openWebPage(QWidget* parent, const QUrl& url,
                 const std::function<bool(const QUrl&)>& open = openInWebBrowser);

// Opens the help page at `path` through `open` (the desktop's browser); when
// that is refused, which is what a desktop without a browser or launcher
// does, shows the page in a window of its own that also says where the page
// is, and with no page at all, a message saying so (neither is modal). The window is parented
// to `parent` and deletes itself when closed.
void openHelpPage(QWidget* parent, const QString& path,
                  const std::function<bool(const QUrl&)>& open = openInWebBrowser);
