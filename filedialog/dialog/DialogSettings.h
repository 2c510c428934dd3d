// The application's settings as the file dialog reads them: the application
// object lies above the dialog, so it is recognised by its class name and its
// settings are opened the way it opens them.
#pragma once

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace DialogSettings {

// The key of the application's settings, or the default without an
// application object; group is a "Group/key" path when the key is in one.
bool applicationBool(const char* key, bool defaultValue);
// The organisation-wide switch that hands the dialogs to the platform's.
bool systemFileDialog();

} // namespace DialogSettings

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
