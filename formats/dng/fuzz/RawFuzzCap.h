// The pixel cap of the camera raw fuzz targets. Developing a raw file costs
// far more a pixel than decoding an image file, the more so under the
// sanitizers (a sensor of a million pixels takes seconds a load), so a file
// whose declared sensor or image the harness cannot afford goes through the
// entries that read no samples only: real-sized seeds then fuzz their
// structure instead of timing out, and inputs within the cap run every entry.
#pragma once

#include "document/metadata/NodeTree.h"
#include "formats/core/FileFormatBase.h"

#include <QBuffer>
#include <QByteArray>

#include <algorithm>

namespace LarkfenFuzz {

constexpr quint64 MaxRawPixels = quint64(1) << 16;

inline bool AffordableSides(long long width, long long height)
{
    return quint64(std::max(width, 0LL)) * quint64(std::max(height, 0LL)) <= MaxRawPixels;
}

// The sizes a file's own structure reads after its metadata pass: Struct is
// the format's file structure, header its step before that pass (the loads
// stop where it fails). A file the pass refuses is affordable, since every
// load refuses it the same way.
template <class Struct, class Header> bool SensorAffordable(QByteArray& bytes, Header header)
{
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    try {
        Struct file(&device);
        Qorva::Document::FileFormat::PContainerNode root;
        if (!header(file) || !file.ReadMetaData(root)) return true;
        return AffordableSides(file.sensorWidth, file.sensorHeight);
    } catch (...) {
        return true;
    }
}

template <class Struct> bool SensorAffordable(QByteArray& bytes)
{
    return SensorAffordable<Struct>(bytes, [](Struct&) { return true; });
}

// The summary, the metadata-only load and the preview sizes: what the file
// dialog asks of a file before any of its samples.
inline void FuzzEntriesWithoutSamples(Qorva::Document::FileFormat::FileFormatBase& format, QByteArray& bytes)
{
    using namespace Qorva::Document::FileFormat;
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    for (int entry = 0; entry < 3; ++entry) {
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        ImageInfoStruct info;
        FileFormatBase::MetaDataPtr metadata(new Qorva::Document::MetaData);
        if (entry == 0)
            format.GetImageInfo(&device, info);
        else if (entry == 1)
            format.LoadMetaInfo(&device, metadata);
        else
            format.GetThumbnailSizes(&device);
    }
}

} // namespace LarkfenFuzz
