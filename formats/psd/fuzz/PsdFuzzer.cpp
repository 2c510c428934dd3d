// Fuzz target of the PSD structure: one input through the walk of a load
// (header, colour-mode data, resources, layer and mask section with channel
// data, merged image with a preview and reduced), then the thumbnail walk,
// each from a fresh device over the same bytes. Seeded with small files of
// our own and the public colour-mode files.
#include "color/planes/PixelPlane.h"
#include "formats/psd/PsdFileStruct.h"
#include "formats/stream/FileFormatError.h"

#include <QBuffer>
#include <QByteArray>

#include <cstdint>

using namespace Qorva::Document;
using namespace Qorva::Document::FileFormat;
using namespace Qorva::DataStorage;

namespace {

// The merged image fills every row it declares; sizes the harness cannot
// afford are left to the header and section checks.
constexpr quint64 MaxPixels = quint64(1) << 22;

void LoadWalk(QByteArray& bytes, int mode)
{
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    try {
        PsdFileStruct psd(&device, 1);
        psd.ReadFileHeader();
        psd.ReadColorModeData(26);
        psd.ReadImageResources(psd.m_resourcesPosition, PContainerNode(QByteArray("root")));
        if (mode == 2) {
            psd.SkipLayerAndMaskInfo(psd.m_layerAndMaskPosition);
        } else {
            psd.ReadLayerAndMaskInfo(psd.m_layerAndMaskPosition);
        }
        if (quint64(psd.m_width) * psd.m_height > MaxPixels) return;
        PixelPlane plane, preview;
        switch (mode) {
        case 0:
            psd.ReadImage(plane);
            break;
        case 1:
            psd.ReadImage(plane, preview, 4);
            break;
        default:
            psd.ReadScaledImage(plane, 3);
            break;
        }
    } catch (const FileFormatError&) {
        // A refused input is the expected outcome for most of them.
    }
}

void ThumbnailWalk(QByteArray& bytes)
{
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    try {
        PsdFileStruct psd(&device, 1);
        psd.ReadFileHeader();
        psd.ReadColorModeData(26);
        psd.FindThumbnailResource(psd.m_resourcesPosition);
        PixelPlane plane;
        psd.LoadThumbnail(plane, 16, nullptr);
    } catch (const FileFormatError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    for (int mode = 0; mode < 3; ++mode)
        LoadWalk(bytes, mode);
    ThumbnailWalk(bytes);
    return 0;
}
