// What exists before main: the empty hot-key list and the compiled resource
// bundles, registered so that icons, profiles and translations can be opened
// by path before the application object is made.
#include "app/mainwindow/HotKeys.h"

std::list<s_actionDef> hotKeyList;

#if defined(LARKFEN_HAVE_APP_RESOURCES)
namespace Qorva {
// The resources library's registration of every bundle (app/resources).
void initApplicationResources();
} // namespace Qorva
#else
int qInitResources_Larkfen();
int qInitResources_QorvaLib();
int qInitResources_Qt4Lib();
int qInitResources_QorvaStyle();
#endif

namespace {

// A bundle registered twice stays registered once; the application object
// registering its own again later changes nothing.
const bool bundlesRegistered = [] {
#if defined(LARKFEN_HAVE_APP_RESOURCES)
    Qorva::initApplicationResources();
#else
    // Without the images of the panels, the tools and the top bar: what the
    // application and the styles bring themselves.
    qInitResources_Larkfen();
    qInitResources_QorvaLib();
    qInitResources_Qt4Lib();
    qInitResources_QorvaStyle();
#endif
    return true;
}();

} // namespace
