// A DNG structure over bytes made by the test writer, with its device and
// tag tree kept alive as long as the structure.
#pragma once

#include "formats/dng/DngFileStruct.h"
#include "formats/dng/tests/DngWriter.h"

#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "pixels/core/PixelFormat.h"

#include <QBuffer>

#include <memory>

namespace DngTestFiles {

// Opens a test file from raw bytes or from a spec and gives its samples back as a flat list that
// tests can compare. The struct owns the bytes, the buffer over them, the tag tree and the reader.
// A test calls ReadMetaData first, then SetCodec through the arrow operator, then one of the two
// read helpers, which do not set the codec themselves. ColourSamples turns the resulting plane
// into a vector.
struct OpenedDng
{
    explicit OpenedDng(const QByteArray& file) : bytes(file)
    {
        // The buffer points at the member, not at the constructor's argument, so a temporary such
        // as the result of MakeDng may go away. QBuffer cannot be copied, so neither can this
        // struct, and the pointer stays valid.
        buffer.setBuffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        dng = std::make_unique<Qorva::Document::FileFormat::DngFileStruct>(&buffer);
    }
    explicit OpenedDng(const DngSpec& spec) : OpenedDng(MakeDng(spec)) {}

    bool ReadMetaData() { return dng->ReadMetaData(root); }
    Qorva::Document::FileFormat::DngFileStruct* operator->() { return dng.get(); }

    // Members are destroyed in reverse order: the reader goes first, then the tree, the buffer and
    // the bytes. Keep dng last, since it was given a pointer to buffer.
    QByteArray bytes;
    QBuffer buffer;
    Qorva::Document::FileFormat::PContainerNode root;
    std::unique_ptr<Qorva::Document::FileFormat::DngFileStruct> dng;
};

// The raw read member the plane loader picks for the file's layout.
inline void ReadChosenImage(Qorva::Document::FileFormat::DngFileStruct& d,
                            Qorva::DataStorage::PixelPlane& plane,
                            Qorva::DataStorage::ProgressData* progress = nullptr)
{
    d.ReadRawImage(plane, progress);
}

// The reduced read member the thumbnail loader picks.
inline void ReadChosenReducedImage(Qorva::Document::FileFormat::DngFileStruct& d,
                                   Qorva::DataStorage::PixelPlane& plane,
                                   Qorva::DataStorage::ProgressData* progress = nullptr)
{
    using namespace Qorva::Document::FileFormat;
    const auto rgb =
        Qorva::DataStorage::ChannelSet::standardChannels(Qorva::DataStorage::ColorSpaceRGB, true);
    const auto four = DngFileStruct::FourColorChannels();
    const int spp = d.samplesPerPixel;
    // The order matters: the layout fields count only once four and three samples are ruled out.
    // With cfaLayout 2, two samples take the SensorColor2 branch whatever fourColors says, while
    // one sample takes it only without fourColors.
    if (spp == 4 && d.bitsPerSample == 16)
        d.ReadReducedImage<unsigned short, 4, SensorColor4, 2>(plane, four, progress);
    else if (spp == 4)
        d.ReadReducedImage<unsigned char, 4, SensorColor4, 2>(plane, four, progress);
    else if (spp == 3 && d.bitsPerSample == 16)
        d.ReadReducedImage<unsigned short, 3, SensorColor3, 2>(plane, rgb, progress);
    else if (spp == 3)
        d.ReadReducedImage<unsigned char, 3, SensorColor3, 2>(plane, rgb, progress);
    else if ((spp == 2 && d.cfaLayout == 2) || (spp != 2 && !d.fourColors && d.cfaLayout == 2))
        d.ReadReducedImage<unsigned short, 3, SensorColor2, 4>(plane, rgb, progress);
    else if (spp != 2 && d.fourColors)
        d.ReadReducedImage<unsigned short, 4, SensorColor, 2>(plane, four, progress);
    else
        d.ReadReducedImage<unsigned short, 3, SensorColor, 2>(plane, rgb, progress);
}

// The plane's colour samples, interleaved in ascending channel order.
inline std::vector<uint16_t> ColourSamples(const Qorva::DataStorage::PixelPlane& plane)
{
    const auto set = plane.channelSet(Qorva::DataStorage::ChannelFilterColor);
    const Qorva::DataStorage::PixelFormat format(set, Qorva::DataStorage::ChannelTypeUInt16);
    std::vector<uint16_t> out(std::size_t(plane.width()) * std::size_t(plane.height()) *
                              std::size_t(set.count));
    // An empty plane returns an empty list without a read. The row stride is in bytes: 8 pixels of
    // 3 channels take 8 * 3 * 2 = 48.
    if (!out.empty())
        Qorva::DataStorage::getData(plane, Qorva::RectT<int>(0, 0, plane.width(), plane.height()), out.data(),
                                    unsigned(plane.width() * set.count * 2), format);
    return out;
}

} // namespace DngTestFiles
