// The blend-mode factories' checks of their type codes, ahead of the mode
// kernels: callers already see the messages and the empty pointer they will
// see for unsupported codes, and an empty pointer for every other code.
#include "blend/modes/BlendModeFactories.h"

#include "pixels/processing/BaseDataProcessing.h"

#include <QtGlobal>

namespace Qorva {
namespace DataStorage {

namespace {

bool supportedCode(int code)
{
    return code == -1 || code == -2 || code == -3;
}

// The checks shared by all mode factories, in the order and with the texts of
// the normal blend's factory.
SmartPtr<BaseDataProcessing> noProcessorYet(int r, int x1, int a1, int x2, int a2)
{
    if (x1 != a1) qFatal("Assert x1 channelType same as a1 channelType\n");
    if (!supportedCode(r) || !supportedCode(x1) || !supportedCode(x2) || !supportedCode(a2))
        qCritical("( %d, %d, %d ) unsupported parameters type\n", r, x1, x2);
    return SmartPtr<BaseDataProcessing>();
}

} // namespace

#define LARKFEN_MODE_FACTORY(name)                                                                           \
    SmartPtr<BaseDataProcessing> GetDataProcessing_##name(int r, int x1, int a1, int x2, int a2)             \
    {                                                                                                        \
        return noProcessorYet(r, x1, a1, x2, a2);                                                            \
    }

LARKFEN_MODE_FACTORY(lighten)
LARKFEN_MODE_FACTORY(screen)
LARKFEN_MODE_FACTORY(color_dodge)
LARKFEN_MODE_FACTORY(plus)
LARKFEN_MODE_FACTORY(difference)
LARKFEN_MODE_FACTORY(exclusion)
LARKFEN_MODE_FACTORY(subtract)
LARKFEN_MODE_FACTORY(divide)
LARKFEN_MODE_FACTORY(darken)
LARKFEN_MODE_FACTORY(multiply)
LARKFEN_MODE_FACTORY(color_burn)
LARKFEN_MODE_FACTORY(overlay)
LARKFEN_MODE_FACTORY(soft_light)
LARKFEN_MODE_FACTORY(hard_light)

#undef LARKFEN_MODE_FACTORY

} // namespace DataStorage
} // namespace Qorva
