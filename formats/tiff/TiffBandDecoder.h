// A library handle of one band of a threaded page load, so that bands decode
// compressed strips and tiles at the same time instead of taking turns at the
// file's shared handle.
#pragma once

#include <QtGlobal>

typedef struct tiff TIFF;
class QIODevice;

namespace Qorva {
namespace Document {
namespace FileFormat {

// Owns a handle of its own on the file under a shared handle, set to the
// same directory, reading with positional reads on the file's descriptor
// (which leave the device's position alone and need no lock), and its read
// position. Used by one thread at a time. Only for codes whose decoding
// depends on the directory's tags alone (LZW, Deflate, PackBits): the pseudo
// fields a reader sets on the shared handle, such as a JPEG colour mode, are
// not repeated here.
class TiffBandDecoder
{
public:
    // What the band handles of a page open: the file's descriptor and size,
    // and the page's directory.
    struct Plan
    {
        int descriptor = -1;
        quint64 size = 0;
        quint64 directory = 0;
        bool Usable() const { return descriptor >= 0; }
    };
    // The plan for the current directory of `shared` over `device`, made on
    // the loading thread before the bands start; not usable where the page's
    // code is none of those above or the device is no file open for reading
    // only.
    static Plan PlanFor(TIFF* shared, QIODevice* device);

    // Not Ready where the plan is not usable or the handle or its directory
    // does not open.
    explicit TiffBandDecoder(const Plan& plan);
    ~TiffBandDecoder();
    TiffBandDecoder(const TiffBandDecoder&) = delete;
    TiffBandDecoder& operator=(const TiffBandDecoder&) = delete;

    bool Ready() const { return m_tiff != nullptr; }

    // Strip or tile `index` (numbered as the library numbers them) decoded
    // into `buffer` of `size` bytes; its length, or 0 where this handle
    // failed and the shared handle is to decode it and report what it finds.
    quint64 ReadStrip(quint32 index, void* buffer, quint64 size);
    quint64 ReadTile(quint32 index, void* buffer, quint64 size);

    // What the client procedures of the handle work on.
    struct Source
    {
        int descriptor = -1;
        quint64 size = 0;
        quint64 position = 0;
        quint64 Size() const { return size; }
    };

private:
    Source m_source;
    TIFF* m_tiff = nullptr;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
