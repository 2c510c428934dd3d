// What exists before main: the empty hot-key list and the compiled resource
// bundles, registered so that icons, profiles and translations can be opened
// by path before the application object is made.
#include "app/mainwindow/HotKeys.h"

std::list<s_actionDef> hotKeyList;

int qInitResources_Larkfen();
int qInitResources_QorvaLib();
int qInitResources_Qt4Lib();
int qInitResources_QorvaStyle();
#if defined(LARKFEN_HAVE_APP_RESOURCES)
int qInitResources_DocumentFilters();
int qInitResources_DocumentTools();
int qInitResources_TopBar();
#endif

namespace {

// A bundle registered twice stays registered once; the application object
// registering its own again later changes nothing.
const bool bundlesRegistered = [] {
#if defined(LARKFEN_HAVE_APP_RESOURCES)
    qInitResources_DocumentFilters();
    qInitResources_DocumentTools();
    qInitResources_TopBar();
#endif
    qInitResources_Larkfen();
    qInitResources_QorvaLib();
    qInitResources_Qt4Lib();
    qInitResources_QorvaStyle();
    return true;
}();

} // namespace
