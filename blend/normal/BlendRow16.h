// Hand-vectorised runs of the normal blend for the all-16-bit combination:
// 16-bit backdrop, source colour, source alpha and result. Each of
// BlendRow<std::uint16_t>'s runs computes a whole run of n samples when it holds at least one vector and
// returns n, or returns 0 and leaves a shorter run to the scalar kernel,
// which also serves processors without AVX2 (where these functions always
// return 0). d may be x1 itself. The results are bit-identical to the
// scalar kernel's.
#pragma once

#include "blend/normal/BlendRow.h"

#include <cstdint>

namespace Qorva {
namespace DataStorage {
namespace BlendRow16 {
namespace Detail {

// The runs of one instruction set; BlendRow<std::uint16_t> picks the table
// once.
using Table = BlendRow<std::uint16_t>::Table;

const Table& tableAvx2();

} // namespace Detail
} // namespace BlendRow16
} // namespace DataStorage
} // namespace Qorva
