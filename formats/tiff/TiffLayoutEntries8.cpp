// The loader instances of the 1- to 8-bit integer layouts and of the 32- and
// 24-bit floating-point layouts, and the 8-bit writers, with their entries in
// the dispatch table. The other layouts' instances live in their own units.
#include "formats/samples/SampleConverters.h"
#include "formats/tiff/TiffLayoutInstances.h"
#include "formats/tiff/TiffSampleLayouts.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

using DataStorage::ChannelTypeFloat;
using DataStorage::ChannelTypeUInt8;

// Registers the low-depth and floating-point loaders one form at a time, so that a layout can have
// its one-plane form here and its two-plane form elsewhere. Each macro line names a plane type, a
// layout and a channel type, and AddTiffLayoutEntries8 puts the same combination into the table.
// The table is shared with AddTiffLayoutEntries16 and AddTiffLayoutEntriesWide, which add the
// forms left out here. When a layout changes units, its macro line and its table entry have to
// move together.
QORVA_TIFF_ONE_PLANE(quint8, LoadArray1pixel, ChannelTypeUInt8)
QORVA_TIFF_TWO_PLANE(quint8, LoadArray1pixel, ChannelTypeUInt8)
QORVA_TIFF_ONE_PLANE(quint8, LoadArray1pixelInv, ChannelTypeUInt8)
QORVA_TIFF_TWO_PLANE(quint8, LoadArray1pixelInv, ChannelTypeUInt8)
QORVA_TIFF_ONE_PLANE(quint8, LoadArray2pixel, ChannelTypeUInt8)
QORVA_TIFF_TWO_PLANE(quint8, LoadArray2pixel, ChannelTypeUInt8)
QORVA_TIFF_ONE_PLANE(quint8, LoadArray2pixelInv, ChannelTypeUInt8)
QORVA_TIFF_TWO_PLANE(quint8, LoadArray2pixelInv, ChannelTypeUInt8)
QORVA_TIFF_ONE_PLANE(quint8, LoadArray3pixel, ChannelTypeUInt8)
QORVA_TIFF_ONE_PLANE(quint8, LoadArray3pixelInv, ChannelTypeUInt8)
QORVA_TIFF_ONE_PLANE(quint8, LoadArray4pixel, ChannelTypeUInt8)
QORVA_TIFF_TWO_PLANE(quint8, LoadArray4pixel, ChannelTypeUInt8)
QORVA_TIFF_ONE_PLANE(quint8, LoadArray4pixelInv, ChannelTypeUInt8)
QORVA_TIFF_TWO_PLANE(quint8, LoadArray4pixelInv, ChannelTypeUInt8)
QORVA_TIFF_ONE_PLANE(quint8, LoadArray5pixel, ChannelTypeUInt8)
QORVA_TIFF_ONE_PLANE(quint8, LoadArray6pixel, ChannelTypeUInt8)
QORVA_TIFF_TWO_PLANE(quint8, LoadArray6pixel, ChannelTypeUInt8)
QORVA_TIFF_ONE_PLANE(quint8, LoadArray6pixelInv, ChannelTypeUInt8)
QORVA_TIFF_TWO_PLANE(quint8, LoadArray6pixelInv, ChannelTypeUInt8)
QORVA_TIFF_ONE_PLANE(quint8, LoadArray8, ChannelTypeUInt8)
QORVA_TIFF_TWO_PLANE(quint8, LoadArray8, ChannelTypeUInt8)
QORVA_TIFF_ONE_PLANE(quint8, LoadArray8Inv, ChannelTypeUInt8)
QORVA_TIFF_TWO_PLANE(quint8, LoadArray8Inv, ChannelTypeUInt8)
QORVA_TIFF_ONE_PLANE(quint8, LoadArray8Lab, ChannelTypeUInt8)
QORVA_TIFF_TWO_PLANE(quint8, LoadArray8Lab, ChannelTypeUInt8)
QORVA_TIFF_ONE_PLANE(float, LoadArrayFloat, ChannelTypeFloat)
QORVA_TIFF_TWO_PLANE(float, LoadArrayFloat, ChannelTypeFloat)
QORVA_TIFF_ONE_PLANE(float, LoadArrayFloatInv, ChannelTypeFloat)
QORVA_TIFF_ONE_PLANE(float, LoadArrayFloat24, ChannelTypeFloat)
QORVA_TIFF_ONE_PLANE(float, LoadArrayFloat24Inv, ChannelTypeFloat)
QORVA_TIFF_TWO_PLANE(float, LoadArrayFloat24Inv, ChannelTypeFloat)

QORVA_TIFF_WRITER(quint8, SaveArray8)
QORVA_TIFF_WRITER(quint8, SaveArray8Lab)

void AddTiffLayoutEntries8(TiffLayoutTable& table)
{
    using TiffInstances::One;
    using TiffInstances::Two;
    using L = TiffLayout;
    // The two calls use the same key and differ only in the form they pass, so neither replaces
    // the need for the other. The plane type and the channel type must agree: quint8 goes with
    // ChannelTypeUInt8, float with ChannelTypeFloat.
    table.Set(L::Bits1, One<quint8, LoadArray1pixel, ChannelTypeUInt8>());
    table.Set(L::Bits1, Two<quint8, LoadArray1pixel, ChannelTypeUInt8>());
    // Inverted layouts have keys of their own rather than a flag, so the choice is made once at
    // the table and not for each sample.
    table.Set(L::Bits1Inv, One<quint8, LoadArray1pixelInv, ChannelTypeUInt8>());
    table.Set(L::Bits1Inv, Two<quint8, LoadArray1pixelInv, ChannelTypeUInt8>());
    table.Set(L::Bits2, One<quint8, LoadArray2pixel, ChannelTypeUInt8>());
    table.Set(L::Bits2, Two<quint8, LoadArray2pixel, ChannelTypeUInt8>());
    table.Set(L::Bits2Inv, One<quint8, LoadArray2pixelInv, ChannelTypeUInt8>());
    table.Set(L::Bits2Inv, Two<quint8, LoadArray2pixelInv, ChannelTypeUInt8>());
    // One-plane form only, for both 3-bit layouts; AddTiffLayoutEntries16 adds the two-plane
    // forms.
    table.Set(L::Bits3, One<quint8, LoadArray3pixel, ChannelTypeUInt8>());
    table.Set(L::Bits3Inv, One<quint8, LoadArray3pixelInv, ChannelTypeUInt8>());
    table.Set(L::Bits4, One<quint8, LoadArray4pixel, ChannelTypeUInt8>());
    table.Set(L::Bits4, Two<quint8, LoadArray4pixel, ChannelTypeUInt8>());
    table.Set(L::Bits4Inv, One<quint8, LoadArray4pixelInv, ChannelTypeUInt8>());
    table.Set(L::Bits4Inv, Two<quint8, LoadArray4pixelInv, ChannelTypeUInt8>());
    // The 5-bit layout is split the same way as the 3-bit ones. Its inverted partner has no entry
    // here, as AddTiffLayoutEntries16 sets both forms of Bits5Inv.
    table.Set(L::Bits5, One<quint8, LoadArray5pixel, ChannelTypeUInt8>());
    table.Set(L::Bits6, One<quint8, LoadArray6pixel, ChannelTypeUInt8>());
    table.Set(L::Bits6, Two<quint8, LoadArray6pixel, ChannelTypeUInt8>());
    table.Set(L::Bits6Inv, One<quint8, LoadArray6pixelInv, ChannelTypeUInt8>());
    table.Set(L::Bits6Inv, Two<quint8, LoadArray6pixelInv, ChannelTypeUInt8>());
    table.Set(L::Bits8, One<quint8, LoadArray8, ChannelTypeUInt8>());
    table.Set(L::Bits8, Two<quint8, LoadArray8, ChannelTypeUInt8>());
    table.Set(L::Bits8Inv, One<quint8, LoadArray8Inv, ChannelTypeUInt8>());
    table.Set(L::Bits8Inv, Two<quint8, LoadArray8Inv, ChannelTypeUInt8>());
    // CIELab has the same depth and plane type as plain 8-bit data, so only the separate key
    // selects its conversion.
    table.Set(L::Bits8Lab, One<quint8, LoadArray8Lab, ChannelTypeUInt8>());
    table.Set(L::Bits8Lab, Two<quint8, LoadArray8Lab, ChannelTypeUInt8>());
    table.Set(L::Float32, One<float, LoadArrayFloat, ChannelTypeFloat>());
    table.Set(L::Float32, Two<float, LoadArrayFloat, ChannelTypeFloat>());
    // The inverted 32-bit float gets its two-plane form from AddTiffLayoutEntriesWide, unlike
    // Float32 above, which is complete here.
    table.Set(L::Float32Inv, One<float, LoadArrayFloatInv, ChannelTypeFloat>());
    // Float24 also waits for AddTiffLayoutEntriesWide for its two-plane form, whereas Float24Inv
    // below has both. Check both units before adding or removing a form for these keys.
    table.Set(L::Float24, One<float, LoadArrayFloat24, ChannelTypeFloat>());
    table.Set(L::Float24Inv, One<float, LoadArrayFloat24Inv, ChannelTypeFloat>());
    table.Set(L::Float24Inv, Two<float, LoadArrayFloat24Inv, ChannelTypeFloat>());

    // Each writer is a pointer to a SaveProcessing instance, chosen by sample type and layout. The
    // 16-bit and float writers are registered by AddTiffLayoutEntries16.
    table.Set(TiffWriterLayout::Bits8, &TiffFileStruct::SaveProcessing<quint8, SaveArray8>);
    table.Set(TiffWriterLayout::Bits8Lab, &TiffFileStruct::SaveProcessing<quint8, SaveArray8Lab>);
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
