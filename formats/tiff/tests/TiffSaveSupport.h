// Test helpers of TIFF saving: patterned planes, save options made as the
// format manager makes them, a save into memory, a plain walk over the
// directories of the bytes written, and layered documents.
#pragma once

#include "color/planes/PixelPlane.h"
#include "document/core/shared_ptr.h"
#include "document/metadata/MetaData.h"
#include "document/model/DocumentData.h"
#include "formats/core/FileFormatBase.h"
#include "formats/core/FileFormatTypes.h"
#include "pixels/base/SmartPtr.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <vector>

namespace Qorva {
namespace Document {
class Layer;
namespace FileFormat {
class FileSaveOptionsBase;
class FileFormatTiff;
namespace TiffTest {

// 8-bit samples of the space's standard channels (with Alpha when asked)
// varying with x, y, the channel and the seed; alpha stays above 0.
DataStorage::PixelPlane PatternPlane(DataStorage::ColorSpace space, bool alpha, const SizeT<int>& size,
                                     int seed = 0);
// Every sample of the plane is 8-bit value v.
DataStorage::PixelPlane FlatPlane(DataStorage::ColorSpace space, bool alpha, const SizeT<int>& size,
                                  quint8 v);

// Native options for the plane as the manager makes them (features from the
// data, then the common completion), with the used options given.
SmartPtr<FileSaveOptionsBase> FlatOptions(const FileFormatTiff& format, const DataStorage::PixelPlane& plane,
                                          const shared_ptr<MetaData>& metadata, BaseCapsFlags features,
                                          uint32_t used);
// The same for a document: the layer export runs.
SmartPtr<FileSaveOptionsBase> DocumentOptions(const FileFormatTiff& format, const snapshots_t& snapshots,
                                              const DataStorage::PixelPlane& merged, BaseCapsFlags features,
                                              uint32_t used);
// Saves into memory; fails the test when the save fails.
QByteArray SaveBytes(const FileFormatTiff& format, const SmartPtr<FileSaveOptionsBase>& options);

// Saves a plane as it was read, with its profile and metadata and the EXIF
// block written, through the format's native options for the space, made
// from the features that CollectFeatures answered, as the manager makes and
// completes them; answers the format's verdict, its error in LastError().
bool SaveAsRead(const FileFormatBase& format, DataStorage::ColorSpace space,
                const DataStorage::PixelPlane& plane, const FileFormatBase::ProfilePtr& profile,
                const shared_ptr<MetaData>& metadata, BaseCapsFlags features, LostFeaturesFlags lost,
                QByteArray& bytes);

// One directory entry: the raw value field and, for values beyond it, the bytes.
struct Entry
{
    quint16 type = 0;
    quint32 count = 0;
    quint32 field = 0; // the 4-byte value field as a number
    QByteArray data;   // all value bytes in the file's order (field or value area)
};
struct Directory
{
    quint32 offset = 0;
    quint32 end = 0; // the end of the entries' next field
    bool big = false;
    std::vector<quint16> order; // tags as they stand
    std::map<quint16, Entry> tags;
    bool Has(quint16 tag) const { return tags.count(tag) != 0; }
    // Value index of a BYTE, SHORT or LONG entry; 0xFFFFFFFF when absent.
    quint32 Number(quint16 tag, int index = 0) const;
};
struct TiffLayout
{
    bool big = false;
    std::vector<Directory> chain; // the IFD0 chain
    QByteArray bytes;
    quint32 U32(quint32 at) const;
    quint16 U16(quint32 at) const;
    Directory ReadAt(quint32 offset) const;
};
TiffLayout ReadLayout(const QByteArray& bytes);

// A layered document of the given size: RGB with alpha, 8-bit, the sRGB
// profile of the registry; layers are added with AddLayer.
shared_ptr<DocumentData> NewDocument(const SizeT<int>& size);
unsigned AddLayer(DocumentData& document, Layer* layer, unsigned parent, unsigned id);
snapshots_t Snapshots(const shared_ptr<DocumentData>& document, const QList<unsigned>& active);

} // namespace TiffTest
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
