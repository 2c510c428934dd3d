// The blend-mode factories: each creates its mode's processor through the
// shared dispatch.
#include "blend/modes/BlendModeFactories.h"

#include "blend/modes/BlendModeClasses.h"
#include "blend/modes/BlendModeDispatch.h"

namespace Qorva {
namespace DataStorage {

// The one name forms both the function and the class template handed to create(), so it must match
// the class list and the declaration in BlendModeFactories.h.
#define LARKFEN_MODE_FACTORY(name)                                                                           \
    SmartPtr<BaseDataProcessing> GetDataProcessing_##name(int r, int x1, int a1, int x2, int a2)             \
    {                                                                                                        \
        return BlendModeDispatch::create<DataProcessing_##name>(r, x1, a1, x2, a2);                          \
    }

// Each line fills a table of 81 creators, so linking needs all 81 instantiations of that mode.
// Codes (-1, -2, -2, -3, -1) pick entry 0 + 9 + 6 + 0 = 15, which make() decodes to the same
// codes.
LARKFEN_MODE_FACTORY(darken)
LARKFEN_MODE_FACTORY(multiply)
LARKFEN_MODE_FACTORY(lighten)
LARKFEN_MODE_FACTORY(screen)
LARKFEN_MODE_FACTORY(color_burn)
LARKFEN_MODE_FACTORY(color_dodge)
LARKFEN_MODE_FACTORY(overlay)
LARKFEN_MODE_FACTORY(hard_light)
LARKFEN_MODE_FACTORY(soft_light)
LARKFEN_MODE_FACTORY(difference)
LARKFEN_MODE_FACTORY(exclusion)
LARKFEN_MODE_FACTORY(plus)
LARKFEN_MODE_FACTORY(plus_noclip)
LARKFEN_MODE_FACTORY(subtract)
LARKFEN_MODE_FACTORY(divide)

#undef LARKFEN_MODE_FACTORY

} // namespace DataStorage
} // namespace Qorva
