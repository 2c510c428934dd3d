// The table through which the image reading reaches the loader instances (38
// sample layouts, each in the one-plane and two-plane forms) and the writer
// instances (five layouts). Each group of instances fills its own entries in
// its own translation unit; an entry left empty refuses its pages.
#pragma once

#include "formats/tiff/TiffFileStruct.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

// The sample layouts in the order of the dispatch by BitsPerSample.
enum class TiffLayout : int
{
    Bits1,
    Bits1Inv,
    Bits2,
    Bits2Inv,
    Bits3,
    Bits3Inv,
    Bits4,
    Bits4Inv,
    Bits5,
    Bits5Inv,
    Bits6,
    Bits6Inv,
    Bits8,
    Bits8Inv,
    Bits8Lab,
    Bits10,
    Bits10Inv,
    Bits12,
    Bits12Inv,
    Bits14,
    Bits14Inv,
    Bits16,
    Bits16Inv,
    Bits16Lab,
    Int24,
    Int24Inv,
    Int32,
    Int32Inv,
    Int64,
    Int64Inv,
    Float16,
    Float16Inv,
    Float24,
    Float24Inv,
    Float32,
    Float32Inv,
    Float64,
    Float64Inv,
    Count
};

// The writer layouts: SaveArray8, SaveArray8Lab, SaveArray16, SaveArray16Lab, SaveArrayFloat.
enum class TiffWriterLayout : int
{
    Bits8,
    Bits8Lab,
    Bits16,
    Bits16Lab,
    Float32,
    Count
};

struct TiffLayoutTable
{
    using OnePlane = void (TiffFileStruct::*)(DataStorage::ColorSpace, DataStorage::PixelPlane&, unsigned,
                                              DataStorage::ProgressData*);
    using TwoPlane = void (TiffFileStruct::*)(DataStorage::ColorSpace, DataStorage::PixelPlane&,
                                              DataStorage::PixelPlane&, unsigned, DataStorage::ProgressData*);
    using Writer = void (TiffFileStruct::*)(const DataStorage::PixelPlane&, bool, ImageDivision, quint16,
                                            unsigned, const SizeT<int>&, DataStorage::ProgressData*);

    OnePlane onePlane[int(TiffLayout::Count)] = {};
    TwoPlane twoPlane[int(TiffLayout::Count)] = {};
    Writer writers[int(TiffWriterLayout::Count)] = {};

    void Set(TiffLayout layout, OnePlane one) { onePlane[int(layout)] = one; }
    void Set(TiffLayout layout, TwoPlane two) { twoPlane[int(layout)] = two; }
    void Set(TiffWriterLayout layout, Writer writer) { writers[int(layout)] = writer; }
};

// The table, filled once on first use.
const TiffLayoutTable& LayoutTable();

// The entries of the 1- to 8-bit integer and the 32- and 24-bit float layouts
// and of the 8-bit writers.
void AddTiffLayoutEntries8(TiffLayoutTable& table);
// The 10- to 16-bit integer layouts, the two-plane 3- and 5-bit forms, and
// the 16-bit and float writers.
void AddTiffLayoutEntries16(TiffLayoutTable& table);
// Half floats, doubles and 24-, 32- and 64-bit integers into float planes.
void AddTiffLayoutEntriesWide(TiffLayoutTable& table);

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
