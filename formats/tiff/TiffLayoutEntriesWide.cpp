// The loader instances of the layouts that load into float planes beyond
// the 32- and 24-bit floats: half floats, doubles and 24-, 32- and 64-bit
// integers, and the two-plane 24-bit float and inverted float instances,
// with their table entries.
#include "formats/tiff/TiffLayoutInstances.h"
#include "formats/tiff/TiffSampleLayouts.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

using DataStorage::ChannelTypeFloat;

QORVA_TIFF_BOTH_FORMS(float, LoadArrayFloat16, ChannelTypeFloat)
QORVA_TIFF_BOTH_FORMS(float, LoadArrayFloat16Inv, ChannelTypeFloat)
QORVA_TIFF_BOTH_FORMS(float, LoadArray24, ChannelTypeFloat)
QORVA_TIFF_BOTH_FORMS(float, LoadArray24Inv, ChannelTypeFloat)
QORVA_TIFF_BOTH_FORMS(float, LoadArray32, ChannelTypeFloat)
QORVA_TIFF_BOTH_FORMS(float, LoadArray32Inv, ChannelTypeFloat)
QORVA_TIFF_BOTH_FORMS(float, LoadArray64, ChannelTypeFloat)
QORVA_TIFF_BOTH_FORMS(float, LoadArray64Inv, ChannelTypeFloat)
QORVA_TIFF_BOTH_FORMS(float, LoadArrayDbl, ChannelTypeFloat)
QORVA_TIFF_BOTH_FORMS(float, LoadArrayDblInv, ChannelTypeFloat)
// Their one-plane forms live with the 32- and 24-bit floats.
QORVA_TIFF_TWO_PLANE(float, LoadArrayFloat24, ChannelTypeFloat)
QORVA_TIFF_TWO_PLANE(float, LoadArrayFloatInv, ChannelTypeFloat)

namespace {

template <class Layout> void SetBothFloat(TiffLayoutTable& table, TiffLayout layout)
{
    table.Set(layout, TiffInstances::One<float, Layout, ChannelTypeFloat>());
    table.Set(layout, TiffInstances::Two<float, Layout, ChannelTypeFloat>());
}

} // namespace

void AddTiffLayoutEntriesWide(TiffLayoutTable& table)
{
    using L = TiffLayout;
    SetBothFloat<LoadArrayFloat16>(table, L::Float16);
    SetBothFloat<LoadArrayFloat16Inv>(table, L::Float16Inv);
    SetBothFloat<LoadArray24>(table, L::Int24);
    SetBothFloat<LoadArray24Inv>(table, L::Int24Inv);
    SetBothFloat<LoadArray32>(table, L::Int32);
    SetBothFloat<LoadArray32Inv>(table, L::Int32Inv);
    SetBothFloat<LoadArray64>(table, L::Int64);
    SetBothFloat<LoadArray64Inv>(table, L::Int64Inv);
    SetBothFloat<LoadArrayDbl>(table, L::Float64);
    SetBothFloat<LoadArrayDblInv>(table, L::Float64Inv);
    table.Set(L::Float24, TiffInstances::Two<float, LoadArrayFloat24, ChannelTypeFloat>());
    table.Set(L::Float32Inv, TiffInstances::Two<float, LoadArrayFloatInv, ChannelTypeFloat>());
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
