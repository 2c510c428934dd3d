// Installs the panels of this library as the ones the save options make when
// asked for a panel.
#pragma once

namespace Qorva {
namespace Document {
namespace FileFormat {

// Called once by the program before the first save dialog (and by tests);
// calling it again changes nothing. Until it is called, options asked for a
// panel get none.
void RegisterSaveOptionsPanels();

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
