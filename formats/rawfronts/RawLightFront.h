// The light entry points of a camera raw front with a file structure: the
// metadata-only load, the summary, the preview sizes and a preview for the
// file dialog and the manager, answered from the metadata pass and the
// embedded previews alone, never from the raw samples. Fronts that develop
// on the shared pipeline get them through RawPipelineFront; fronts with a
// development of their own derive from this base directly.
#pragma once

#include "color/planes/PixelPlane.h"
#include "document/metadata/NodeTree.h"
#include "document/metadata/NodeTreeBridge.h"
#include "formats/rawfronts/RawFormatFront.h"

#include <QImage>

#include <list>

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace RawPipeline {
// Converts a thumbnail plane into the image; false when that fails.
bool ToImage(QImage& image, const DataStorage::PixelPlane& plane, int size);
} // namespace RawPipeline

// Struct is made on the caller's device for each call and dropped before it
// returns; it answers GetImageInfo, ReadMetaData, SetRawMetaData,
// GetSizesOfImages and LoadThumbnail.
template <class Struct> class RawLightFront : public RawFormatFront
{
public:
    bool LoadMetaInfo(QIODevice* device, MetaDataPtr& metadata) const override;
    bool GetImageInfo(QIODevice* device, ImageInfoStruct& info) const override;
    std::list<SizeT<int>> GetThumbnailSizes(QIODevice* device) const override;
    bool LoadThumbnail(QIODevice* device, QImage& image, unsigned size,
                       ProgressData* progress) const override;

protected:
    // A header step before the metadata pass. The loads stop when it fails;
    // the summary and the previews ignore its result and let the metadata
    // pass decide.
    virtual bool ReadHeader(Struct&) const { return true; }
    // The file hints and "STD" values of the metadata-only load, written
    // after the metadata pass and before the raw metadata.
    virtual void WriteMetaInfoNodes(Struct& file, PContainerNode root) const = 0;
};

template <class Struct>
bool RawLightFront<Struct>::LoadMetaInfo(QIODevice* device, MetaDataPtr& metadata) const
{
    if (!CanLoadFile(device)) return false;
    if (!metadata) return false;
    return Guarded(nullptr, [&] {
        Struct file(device);
        PContainerNode root;
        if (!ReadHeader(file)) return false;
        if (!file.ReadMetaData(root)) return false;
        WriteMetaInfoNodes(file, root);
        file.SetRawMetaData(root, /*withToneCurve=*/false);
        NodeContainerToMetaData(metadata, root);
        return true;
    });
}

template <class Struct>
bool RawLightFront<Struct>::GetImageInfo(QIODevice* device, ImageInfoStruct& info) const
{
    if (!CanLoadFile(device)) return false;
    return Guarded(nullptr, [&] {
        Struct file(device);
        ReadHeader(file);
        return file.GetImageInfo(info);
    });
}

template <class Struct>
std::list<SizeT<int>> RawLightFront<Struct>::GetThumbnailSizes(QIODevice* device) const
{
    std::list<SizeT<int>> sizes;
    if (!CanLoadFile(device)) return sizes;
    Guarded(nullptr, [&] {
        Struct file(device);
        PContainerNode root;
        ReadHeader(file);
        if (!file.ReadMetaData(root)) return false;
        sizes = file.GetSizesOfImages(root);
        return true;
    });
    return sizes;
}

template <class Struct>
bool RawLightFront<Struct>::LoadThumbnail(QIODevice* device, QImage& image, unsigned size,
                                          ProgressData* progress) const
{
    if (!CanLoadFile(device)) return false;
    return Guarded(nullptr, [&] {
        Struct file(device);
        PContainerNode root;
        ReadHeader(file);
        if (!file.ReadMetaData(root)) return false;
        PixelPlane thumbnail;
        if (!file.LoadThumbnail(root, thumbnail, size, progress)) return false;
        return RawPipeline::ToImage(image, thumbnail, int(size));
    });
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
