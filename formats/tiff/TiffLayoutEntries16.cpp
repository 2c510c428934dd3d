// The loader instances of the 10-, 12-, 14- and 16-bit integer layouts
// (16-bit CIELab included), the two-plane 3- and 5-bit instances, and the
// 16-bit, 16-bit CIELab and float writers, with their table entries.
#include "formats/samples/SampleConverters.h"
#include "formats/tiff/TiffLayoutInstances.h"
#include "formats/tiff/TiffSampleLayouts.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

using DataStorage::ChannelTypeUInt16;
using DataStorage::ChannelTypeUInt8;

// Pairs each sample layout with the plane type it loads into and enters the pairs in the dispatch
// table. The macro lines name the combinations, and AddTiffLayoutEntries16 registers the same ones
// under their TiffLayout keys. The 10-, 12- and 14-bit layouts share the quint16 plane of the
// 16-bit ones, while 3- and 5-bit samples go to quint8 planes. A layout added here needs both a
// macro line and a table entry.
QORVA_TIFF_BOTH_FORMS(quint16, LoadArray10pixel, ChannelTypeUInt16)
QORVA_TIFF_BOTH_FORMS(quint16, LoadArray10pixelInv, ChannelTypeUInt16)
QORVA_TIFF_BOTH_FORMS(quint16, LoadArray12pixel, ChannelTypeUInt16)
QORVA_TIFF_BOTH_FORMS(quint16, LoadArray12pixelInv, ChannelTypeUInt16)
QORVA_TIFF_BOTH_FORMS(quint16, LoadArray14pixel, ChannelTypeUInt16)
QORVA_TIFF_BOTH_FORMS(quint16, LoadArray14pixelInv, ChannelTypeUInt16)
QORVA_TIFF_BOTH_FORMS(quint16, LoadArray16, ChannelTypeUInt16)
QORVA_TIFF_BOTH_FORMS(quint16, LoadArray16Inv, ChannelTypeUInt16)
QORVA_TIFF_BOTH_FORMS(quint16, LoadArray16Lab, ChannelTypeUInt16)
// The one-plane 3- and 5-bit forms live with the other low depths.
QORVA_TIFF_TWO_PLANE(quint8, LoadArray3pixel, ChannelTypeUInt8)
QORVA_TIFF_TWO_PLANE(quint8, LoadArray3pixelInv, ChannelTypeUInt8)
QORVA_TIFF_TWO_PLANE(quint8, LoadArray5pixel, ChannelTypeUInt8)
QORVA_TIFF_BOTH_FORMS(quint8, LoadArray5pixelInv, ChannelTypeUInt8)

QORVA_TIFF_WRITER(quint16, SaveArray16)
QORVA_TIFF_WRITER(quint16, SaveArray16Lab)
QORVA_TIFF_WRITER(float, SaveArrayFloat)

namespace {

// Registers the one-plane and the two-plane form under the same key. Nothing ties the Layout type
// to the enum value, so a mismatched pair still compiles and would decode with the wrong layout.
template <class Layout> void SetBoth16(TiffLayoutTable& table, TiffLayout layout)
{
    table.Set(layout, TiffInstances::One<quint16, Layout, ChannelTypeUInt16>());
    table.Set(layout, TiffInstances::Two<quint16, Layout, ChannelTypeUInt16>());
}

} // namespace

void AddTiffLayoutEntries16(TiffLayoutTable& table)
{
    using L = TiffLayout;
    SetBoth16<LoadArray10pixel>(table, L::Bits10);
    SetBoth16<LoadArray10pixelInv>(table, L::Bits10Inv);
    SetBoth16<LoadArray12pixel>(table, L::Bits12);
    SetBoth16<LoadArray12pixelInv>(table, L::Bits12Inv);
    SetBoth16<LoadArray14pixel>(table, L::Bits14);
    SetBoth16<LoadArray14pixelInv>(table, L::Bits14Inv);
    SetBoth16<LoadArray16>(table, L::Bits16);
    SetBoth16<LoadArray16Inv>(table, L::Bits16Inv);
    SetBoth16<LoadArray16Lab>(table, L::Bits16Lab);
    // Just the two-plane form is set for these three layouts; AddTiffLayoutEntries8 sets the
    // one-plane form, so their rows are complete only after both functions have run on the table.
    table.Set(L::Bits3, TiffInstances::Two<quint8, LoadArray3pixel, ChannelTypeUInt8>());
    table.Set(L::Bits3Inv, TiffInstances::Two<quint8, LoadArray3pixelInv, ChannelTypeUInt8>());
    table.Set(L::Bits5, TiffInstances::Two<quint8, LoadArray5pixel, ChannelTypeUInt8>());
    // The inverted 5-bit layout is the exception among the low depths: both of its forms are set
    // here.
    table.Set(L::Bits5Inv, TiffInstances::One<quint8, LoadArray5pixelInv, ChannelTypeUInt8>());
    table.Set(L::Bits5Inv, TiffInstances::Two<quint8, LoadArray5pixelInv, ChannelTypeUInt8>());

    // Writers have a key type of their own and one entry each, with no split by plane count.
    // Bits16 and Bits16Lab both take quint16 samples, so the key alone tells them apart.
    table.Set(TiffWriterLayout::Bits16, &TiffFileStruct::SaveProcessing<quint16, SaveArray16>);
    table.Set(TiffWriterLayout::Bits16Lab, &TiffFileStruct::SaveProcessing<quint16, SaveArray16Lab>);
    table.Set(TiffWriterLayout::Float32, &TiffFileStruct::SaveProcessing<float, SaveArrayFloat>);
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
