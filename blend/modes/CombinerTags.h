// The mode tags of the separable blend processors: empty types whose only job
// is to pick a mode's blend term inside DataProcessing_combiner_fn. Each mode
// that gets its kernels adds its tag here and its term in CombinerTerms.h.
#pragma once

namespace Qorva {
namespace DataStorage {

struct internalFuncDarken
{
};
struct internalFuncMultiply
{
};
struct internalFuncLighten
{
};
struct internalFuncScreen
{
};
struct internalFuncColorBurn
{
};
struct internalFuncColorDodge
{
};
struct internalFuncOverlay
{
};
struct internalFuncHardLight
{
};
struct internalFuncSoftLight
{
};
struct internalFuncDifference
{
};
struct internalFuncExclusion
{
};
struct internalFuncPlus
{
};
struct internalFuncPlusNoclip
{
};
struct internalFuncSubtract
{
};
struct internalFuncDivide
{
};

} // namespace DataStorage
} // namespace Qorva
