// The printer object of a print queue as the print dialog and the print
// manager start from it: high-resolution mode at the resolution the queue's
// driver prints with by default.
#pragma once

class QPrinter;
class QPrinterInfo;
class QString;

namespace Qorva {
namespace GUI {

// The resolution in dpi that the queue's driver selects by default (for a
// CUPS queue its PPD's or IPP attributes' default), or 0 where the queue
// does not say or does not exist.
int queueDefaultResolution(const QString& printerName);

// A new printer for the queue in high-resolution mode, set to the queue's
// default resolution where it has one. The caller owns it.
QPrinter* newQueuePrinter(const QPrinterInfo& queue);

} // namespace GUI
} // namespace Qorva
