// The one way the shell opens web pages and local help pages: the desktop's
// default handler for the address.
#pragma once

class QUrl;

// Hands the address to the desktop (a local file opens in its default
// application, the help page in the browser); whether it was accepted.
bool openExternalUrl(const QUrl& url);
