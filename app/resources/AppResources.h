// The application's resources: registration of every compiled resource
// bundle, so that images, profiles and translations are reachable by path
// before the application object exists, and the location of the help pages.
#pragma once

#include <QString>

namespace Qorva {

// Registers the program's bundles: the filters' panels, the tools, the top
// bar, the application's and the shared library's images, cursors, profiles
// and translations, the toolkit's translations, the built-in CMYK profile
// and the built-in styles' skins. Needs no application object; calling it
// again has no effect. The program calls it first thing in main: a bundle of
// a static library is linked in only when something calls its registration.
void initApplicationResources();

// The help index: "help/index.html" in the data folder beside the program
// (the program's folder, then ../share/larkfen, where both an installed tree
// and the build tree keep it), else in the user's and the system's data
// folders. Empty when none exists. With a language code ("de", as the
// catalogues name it), the page of that language, "help/index_de.html",
// where one is there in the first place that holds pages, else the index.
QString helpIndexPath(const QString& language = QString());

} // namespace Qorva
