// The resource bundle of the format code: the 12 x 12 warning icon
// ":/png/Warning.png" that marks options which lose data, used by the
// options panels and the file dialog.
#pragma once

namespace Qorva {
namespace Document {
namespace FileFormat {

// Registers the bundle once; a static library's resources are not
// registered by themselves. Safe to call from any thread, any number of times.
void InitFormatResources();

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
