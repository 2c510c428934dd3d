// The processor classes that the blend-mode factories hand out: one class
// template per mode, deriving from the combiner with the mode's tag and
// adding nothing but its destructor, so that every mode and combination of
// sample types is a class of its own.
#pragma once

#include "blend/modes/DataProcessing_combiner_fn.h"

namespace Qorva {
namespace DataStorage {

// Declares one class template per mode: name is pasted onto DataProcessing_, and tag goes
// unchanged to the combiner as its first argument, ahead of the five type codes. The five int
// parameters must stay in this number and order, since BlendModeDispatch::create() takes the
// template itself and fills them in. No constructor is declared, so the implicit default one
// serves the dispatch, which builds each processor without arguments. The destructor is only
// declared here; its definition has to be visible where the class is explicitly instantiated. The
// expansion ends in its own semicolon, so the uses below carry none.
#define LARKFEN_BLEND_MODE_CLASS(name, tag)                                                                  \
    template <int R, int X1, int A1, int X2, int A2>                                                         \
    class DataProcessing_##name : public DataProcessing_combiner_fn<tag, R, X1, A1, X2, A2>                  \
    {                                                                                                        \
    public:                                                                                                  \
        ~DataProcessing_##name() override;                                                                   \
    };

// The first line, for example, declares DataProcessing_darken<R, X1, A1, X2, A2>, derived from
// DataProcessing_combiner_fn<internalFuncDarken, R, X1, A1, X2, A2>. A mode added here also needs
// its line, with the same name and tag, in the extern list below, and a factory if it is to be
// created through the dispatch. The templates would accept an A1 that differs from X1, but the
// extern list passes X1 for both, which leaves 3 result codes times 27 inputs, or 81 combinations
// per mode. These are the same 81 that the dispatch table can create, as checkCodes() ends the
// program on differing codes.
LARKFEN_BLEND_MODE_CLASS(darken, internalFuncDarken)
LARKFEN_BLEND_MODE_CLASS(multiply, internalFuncMultiply)
LARKFEN_BLEND_MODE_CLASS(lighten, internalFuncLighten)
LARKFEN_BLEND_MODE_CLASS(screen, internalFuncScreen)
LARKFEN_BLEND_MODE_CLASS(color_burn, internalFuncColorBurn)
LARKFEN_BLEND_MODE_CLASS(color_dodge, internalFuncColorDodge)
LARKFEN_BLEND_MODE_CLASS(overlay, internalFuncOverlay)
LARKFEN_BLEND_MODE_CLASS(hard_light, internalFuncHardLight)
LARKFEN_BLEND_MODE_CLASS(soft_light, internalFuncSoftLight)
LARKFEN_BLEND_MODE_CLASS(difference, internalFuncDifference)
LARKFEN_BLEND_MODE_CLASS(exclusion, internalFuncExclusion)
LARKFEN_BLEND_MODE_CLASS(plus, internalFuncPlus)
LARKFEN_BLEND_MODE_CLASS(plus_noclip, internalFuncPlusNoclip)
LARKFEN_BLEND_MODE_CLASS(subtract, internalFuncSubtract)
LARKFEN_BLEND_MODE_CLASS(divide, internalFuncDivide)

#undef LARKFEN_BLEND_MODE_CLASS

// The 27 input combinations (X1, X2, A2) of one result type R.
// clang-format off
#define LARKFEN_COMBINER_FOR_INPUTS(M, ...)                                                                  \
    M(__VA_ARGS__, -1, -1, -1) M(__VA_ARGS__, -1, -1, -2) M(__VA_ARGS__, -1, -1, -3)                         \
    M(__VA_ARGS__, -1, -2, -1) M(__VA_ARGS__, -1, -2, -2) M(__VA_ARGS__, -1, -2, -3)                         \
    M(__VA_ARGS__, -1, -3, -1) M(__VA_ARGS__, -1, -3, -2) M(__VA_ARGS__, -1, -3, -3)                         \
    M(__VA_ARGS__, -2, -1, -1) M(__VA_ARGS__, -2, -1, -2) M(__VA_ARGS__, -2, -1, -3)                         \
    M(__VA_ARGS__, -2, -2, -1) M(__VA_ARGS__, -2, -2, -2) M(__VA_ARGS__, -2, -2, -3)                         \
    M(__VA_ARGS__, -2, -3, -1) M(__VA_ARGS__, -2, -3, -2) M(__VA_ARGS__, -2, -3, -3)                         \
    M(__VA_ARGS__, -3, -1, -1) M(__VA_ARGS__, -3, -1, -2) M(__VA_ARGS__, -3, -1, -3)                         \
    M(__VA_ARGS__, -3, -2, -1) M(__VA_ARGS__, -3, -2, -2) M(__VA_ARGS__, -3, -2, -3)                         \
    M(__VA_ARGS__, -3, -3, -1) M(__VA_ARGS__, -3, -3, -2) M(__VA_ARGS__, -3, -3, -3)
// clang-format on

// Every class is instantiated in the file of its mode and result type
// (Darken8.cpp, ...); nothing else instantiates them.
#define LARKFEN_BLEND_MODE_EXTERN(name, tag, R, X1, X2, A2)                                                  \
    extern template class DataProcessing_combiner_fn<tag, R, X1, X1, X2, A2>;                                \
    extern template class DataProcessing_##name<R, X1, X1, X2, A2>;
#define LARKFEN_BLEND_MODE_EXTERN_ALL(name, tag)                                                             \
    LARKFEN_COMBINER_FOR_INPUTS(LARKFEN_BLEND_MODE_EXTERN, name, tag, -1)                                    \
    LARKFEN_COMBINER_FOR_INPUTS(LARKFEN_BLEND_MODE_EXTERN, name, tag, -2)                                    \
    LARKFEN_COMBINER_FOR_INPUTS(LARKFEN_BLEND_MODE_EXTERN, name, tag, -3)

LARKFEN_BLEND_MODE_EXTERN_ALL(darken, internalFuncDarken)
LARKFEN_BLEND_MODE_EXTERN_ALL(multiply, internalFuncMultiply)
LARKFEN_BLEND_MODE_EXTERN_ALL(lighten, internalFuncLighten)
LARKFEN_BLEND_MODE_EXTERN_ALL(screen, internalFuncScreen)
LARKFEN_BLEND_MODE_EXTERN_ALL(color_burn, internalFuncColorBurn)
LARKFEN_BLEND_MODE_EXTERN_ALL(color_dodge, internalFuncColorDodge)
LARKFEN_BLEND_MODE_EXTERN_ALL(overlay, internalFuncOverlay)
LARKFEN_BLEND_MODE_EXTERN_ALL(hard_light, internalFuncHardLight)
LARKFEN_BLEND_MODE_EXTERN_ALL(soft_light, internalFuncSoftLight)
LARKFEN_BLEND_MODE_EXTERN_ALL(difference, internalFuncDifference)
LARKFEN_BLEND_MODE_EXTERN_ALL(exclusion, internalFuncExclusion)
LARKFEN_BLEND_MODE_EXTERN_ALL(plus, internalFuncPlus)
LARKFEN_BLEND_MODE_EXTERN_ALL(plus_noclip, internalFuncPlusNoclip)
LARKFEN_BLEND_MODE_EXTERN_ALL(subtract, internalFuncSubtract)
LARKFEN_BLEND_MODE_EXTERN_ALL(divide, internalFuncDivide)

#undef LARKFEN_BLEND_MODE_EXTERN_ALL
#undef LARKFEN_BLEND_MODE_EXTERN

} // namespace DataStorage
} // namespace Qorva
