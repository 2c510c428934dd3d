// A band's own library handle: client procedures of positional reads on the
// file's descriptor, and the page's directory set by its offset.
#include "formats/tiff/TiffBandDecoder.h"

#include "formats/tiff/TiffFileStruct.h"
#include "formats/tiff/TiffReadOnlyProcs.h"
#include "pixels/core/MemoryBudget.h"

#include <QFileDevice>

#include <tiffio.h>

#include <cerrno>
#include <cstdio>

#include <unistd.h>

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {

using Source = TiffBandDecoder::Source;

Source& SourceOf(thandle_t handle)
{
    // The library hands back the pointer given at open, which is the decoder's own m_source, so
    // the decoder must stay at one address while its handle is open.
    return *static_cast<Source*>(handle);
}

// Loops because pread may deliver less than asked. With 60 bytes left and 100 requested, one pass
// gives 60, the next gives 0, and 60 is returned; -1 means that nothing was read.
tmsize_t ReadProc(thandle_t handle, void* buffer, tmsize_t size)
{
    // A background job's stop and CPU cap end the read of a chunk.
    if (DataStorage::MemoryBudget::Stopped()) return tmsize_t(-1);
    Source& source = SourceOf(handle);
    auto* out = static_cast<char*>(buffer);
    tmsize_t done = 0;
    while (done < size) {
        const ssize_t got =
            ::pread(source.descriptor, out + done, size_t(size - done), off_t(source.position));
        // A signal is no read failure; position has not moved, so the retry asks for the same
        // bytes.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return done ? done : tmsize_t(-1);
        if (got == 0) break;
        done += got;
        source.position += quint64(got);
    }
    return done;
}

using Procs = TiffReadOnlyProcs<Source>;

// The shared handle reports what goes wrong; this one stays silent.
int Silent(TIFF*, void*, const char*, const char*, va_list)
{
    // Nonzero marks the message as handled, which keeps the library from passing it on to the
    // process-wide handler.
    return 1;
}

bool DecodesFromTagsAlone(TIFF* tiff)
{
    quint16 compression = COMPRESSION_NONE;
    // An uncompressed page yields COMPRESSION_NONE, falls to the default case and gets no plan.
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
    switch (compression) {
    case COMPRESSION_LZW:
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_DEFLATE:
    case COMPRESSION_PACKBITS:
        return true;
    default:
        return false;
    }
}

} // namespace

TiffBandDecoder::Plan TiffBandDecoder::PlanFor(TIFF* shared, QIODevice* device)
{
    Plan plan;
    auto* file = qobject_cast<QFileDevice*>(device);
    // pread bypasses the device's buffer, so data a writable device has not flushed yet would be
    // missed.
    if (!shared || !file || file->handle() < 0 || !file->isReadable() || file->isWritable() ||
        !DecodesFromTagsAlone(shared))
        return plan;
    const qint64 size = file->size();
    if (size <= 0) return plan;
    // Borrowed, not duplicated: the device must stay open as long as decoders made from this plan
    // read.
    plan.descriptor = file->handle();
    plan.size = quint64(size);
    plan.directory = TIFFCurrentDirOffset(shared);
    return plan;
}

TiffBandDecoder::TiffBandDecoder(const Plan& plan)
{
    if (!plan.Usable()) return;
    m_source.descriptor = plan.descriptor;
    m_source.size = plan.size;
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, TiffFileStruct::MaxLibraryAllocation);
    TIFFOpenOptionsSetErrorHandlerExtR(options, &Silent, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, &Silent, nullptr);
    // The header alone: the page's directory is set by its offset next.
    m_tiff = TIFFClientOpenExt("Tiff", "rmh", &m_source, ReadProc, Procs::Write, Procs::Seek, Procs::Close,
                               Procs::Size, Procs::Map, Procs::Unmap, options);
    TIFFOpenOptionsFree(options);
    // On failure the handle is dropped, so Ready() turns false and no strip of another directory
    // is decoded.
    if (m_tiff && !TIFFSetSubDirectory(m_tiff, toff_t(plan.directory))) {
        TIFFClose(m_tiff);
        m_tiff = nullptr;
    }
}

TiffBandDecoder::~TiffBandDecoder()
{
    if (m_tiff) TIFFClose(m_tiff);
}

quint64 TiffBandDecoder::ReadStrip(quint32 index, void* buffer, quint64 size)
{
    // With 100 rows in strips of 16 and one plane there are 7 strips: index 6 returns the shorter
    // length of 4 rows, index 7 returns 0.
    if (!m_tiff || index >= TIFFNumberOfStrips(m_tiff)) return 0;
    const tmsize_t decoded = TIFFReadEncodedStrip(m_tiff, index, buffer, tmsize_t(size));
    return decoded > 0 ? quint64(decoded) : 0;
}

quint64 TiffBandDecoder::ReadTile(quint32 index, void* buffer, quint64 size)
{
    if (!m_tiff || index >= TIFFNumberOfTiles(m_tiff)) return 0;
    // Edge tiles are stored at full size, so their decoded length includes the padding beyond the
    // image.
    const tmsize_t decoded = TIFFReadEncodedTile(m_tiff, index, buffer, tmsize_t(size));
    return decoded > 0 ? quint64(decoded) : 0;
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
