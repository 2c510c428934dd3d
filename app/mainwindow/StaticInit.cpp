// What exists before main: the empty hot-key list and the compiled resource
// bundles, registered so that icons, profiles and translations can be opened
// by path before the application object is made.
#include "app/mainwindow/HotKeys.h"
#include "app/resources/AppResources.h"

std::list<s_actionDef> hotKeyList;

namespace {

// A bundle registered twice stays registered once; the application object
// registering its own again later changes nothing.
const bool bundlesRegistered = [] {
    Qorva::initApplicationResources();
    return true;
}();

} // namespace
