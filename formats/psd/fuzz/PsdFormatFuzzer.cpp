// Fuzz target of the PSD format object: one input probed, asked for its
// thumbnail sizes, loaded as a layered document without and with text
// layers, and loaded flat, each from a fresh device over the same bytes.
// Seeded with files of our writer, cut-down damaged ones and the public PSD
// files.
#include "color/planes/PixelPlane.h"
#include "document/model/DocumentData.h"
#include "formats/psd/FileFormatPSD.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <cstdint>

using namespace Qorva;
using namespace Qorva::Document;
using namespace Qorva::Document::FileFormat;
using namespace Qorva::DataStorage;

namespace {

// Inputs that declare more pixels than this are only probed: every load
// fills the sides it is given, which the harness cannot afford for the
// largest sides a header may hold.
constexpr quint64 MaxPixels = quint64(1) << 22;

quint64 DeclaredPixels(const QByteArray& bytes)
{
    if (bytes.size() < 22) return 0;
    auto u32 = [&](int at) {
        return quint32(quint8(bytes[at])) << 24 | quint32(quint8(bytes[at + 1])) << 16 |
               quint32(quint8(bytes[at + 2])) << 8 | quint32(quint8(bytes[at + 3]));
    };
    return quint64(u32(14)) * u32(18);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    FileFormatPSD format;
    {
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        format.CanLoadFile(&device);
    }
    {
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        format.GetThumbnailSizes(&device);
    }
    if (DeclaredPixels(bytes) > MaxPixels) return 0;
    for (const LoadCapabilities caps : {LoadCapabilities(), LoadCapabilities(LoadCapTextLayers)}) {
        format.SetLoadingCapabilities(caps);
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        snapshots_t snapshots;
        format.LoadData(&device, snapshots, nullptr);
    }
    {
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        PixelPlane plane;
        FileFormatBase::ProfilePtr profile;
        FileFormatBase::MetaDataPtr metadata(new MetaData);
        QImage thumbnail;
        format.LoadPlane(&device, plane, profile, metadata, &thumbnail, nullptr);
    }
    return 0;
}
