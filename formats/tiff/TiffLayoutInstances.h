// What every translation unit of loader and writer instances shares: the
// macros that instantiate the two loader forms and the writer, and the
// helpers that take an instance's address for the dispatch table.
#pragma once

#include "formats/tiff/TiffLayoutTable.h"
#include "formats/tiff/TiffProcessing.h"
#include "formats/tiff/TiffSaveProcessing.h"

#define QORVA_TIFF_ONE_PLANE(T, Layout, Type)                                                                \
    template void TiffFileStruct::Processing<T, Layout, Type>(                                               \
        DataStorage::ColorSpace, DataStorage::PixelPlane&, unsigned, DataStorage::ProgressData*);
#define QORVA_TIFF_TWO_PLANE(T, Layout, Type)                                                                \
    template void TiffFileStruct::Processing<T, Layout, Type>(                                               \
        DataStorage::ColorSpace, DataStorage::PixelPlane&, DataStorage::PixelPlane&, unsigned,               \
        DataStorage::ProgressData*);
#define QORVA_TIFF_BOTH_FORMS(T, Layout, Type)                                                               \
    QORVA_TIFF_ONE_PLANE(T, Layout, Type)                                                                    \
    QORVA_TIFF_TWO_PLANE(T, Layout, Type)
#define QORVA_TIFF_WRITER(T, Layout)                                                                         \
    template void TiffFileStruct::SaveProcessing<T, Layout>(const DataStorage::PixelPlane&, bool,            \
                                                            ImageDivision, quint16, unsigned,                \
                                                            const SizeT<int>&, DataStorage::ProgressData*);

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace TiffInstances {

template <typename T, class Layout, DataStorage::ChannelType Type> TiffLayoutTable::OnePlane One()
{
    return &TiffFileStruct::Processing<T, Layout, Type>;
}
template <typename T, class Layout, DataStorage::ChannelType Type> TiffLayoutTable::TwoPlane Two()
{
    return &TiffFileStruct::Processing<T, Layout, Type>;
}

} // namespace TiffInstances
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
