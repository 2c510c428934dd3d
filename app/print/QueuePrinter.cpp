#include "app/print/QueuePrinter.h"

#include <QPrinter>
#include <QPrinterInfo>
#include <QtPrintSupport/private/qprintdevice_p.h>
#include <qpa/qplatformprintersupport.h>
#include <qpa/qplatformprintplugin.h>

namespace Qorva {
namespace GUI {

int queueDefaultResolution(const QString& printerName)
{
    if (printerName.isEmpty()) return 0;
    // The public printer information lists the resolutions but not which is
    // the default; the platform's print device knows it.
    QPlatformPrinterSupport* support = QPlatformPrinterSupportPlugin::get();
    if (!support) return 0;
    const QPrintDevice device = support->createPrintDevice(printerName);
    if (!device.isValid()) return 0;
    const int dpi = device.defaultResolution();
    return dpi > 0 ? dpi : 0;
}

QPrinter* newQueuePrinter(const QPrinterInfo& queue)
{
    auto* printer = new QPrinter(queue, QPrinter::HighResolution);
    // High-resolution mode alone gives the PDF engine's 1200 dpi on every
    // queue, whatever its driver prints at.
    if (const int dpi = queueDefaultResolution(queue.printerName())) printer->setResolution(dpi);
    return printer;
}

} // namespace GUI
} // namespace Qorva
