// The product's fixed identity: names, version, the product page in the
// current language, and two process-wide flags. QtCore only, so that the
// formats, the settings and the shell can all ask it.
#pragma once

#include <QString>

namespace Qorva {

class AppVars
{
public:
    static QString applicationName();
    static QString companyName();
    static QString applicationVersion();
    static QString applicationBuildRev();
    // The product's web page in the application's current language. Reads the
    // application instance's "currentLang" property, so call it on the GUI
    // thread; "en" when there is no instance or no such property.
    static QString productUrl();
    // The maker's site: scheme and host of its home page, from the settings
    // ("ProductSiteHost"), so that a mirror or a test server can stand in.
    static QString siteHost();
    static QString supportKey();
    static QString applicationKey();

    // The application's own widget style is in use.
    static const bool usingQorvaStyle;
    // Kept for the settings and tools that still name it; never read here.
    static const bool pluginAsExternalProcess;
};

namespace Document {
namespace FileFormat {

// Whether the format manager registers the camera raw formats.
bool enabledRAW();

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
