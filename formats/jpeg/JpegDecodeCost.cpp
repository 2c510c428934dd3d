// What a decode of the JPEG read costs before it starts: the memory it holds
// (its rows in a plane, and the coefficients of the whole frame where the
// file has several scans) and the samples its entropy decoder walks; the
// rule that takes a preview over the picture's own reduced decode, and the
// weight every decode puts on the calling thread's memory budget.
#include "formats/jpeg/JpegFileStruct.h"

#include "formats/jpeg/JpegSourceMgr.h"
#include "formats/stream/FileFormatError.h"

#include <QCoreApplication>

#include <algorithm>

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {

unsigned long long roundUp(unsigned long long value, unsigned divisor)
{
    return (value + divisor - 1) / divisor;
}

unsigned outputComponents(const jpeg_decompress_struct& d)
{
    switch (d.out_color_space) {
    case JCS_GRAYSCALE:
        return 1;
    case JCS_CMYK:
    case JCS_YCCK:
        return 4;
    default:
        return 3;
    }
}

// Follows the markers of the data after a scan's header: the entropy-coded
// bytes (where 0xFF stands only stuffed or as a restart marker), the
// segments between scans, and each scan's header, whose components it
// hands on. Fed byte by byte, so that a file is read in pieces.
class ScanHeaders
{
public:
    // Whether the data goes on (no EOI yet).
    template <class OnScan> bool feed(unsigned char b, const OnScan& onScan)
    {
        switch (m_state) {
        case Entropy:
            if (b == 0xFF) m_state = Marker;
            return true;
        case Marker:
            if (b == 0xFF) return true;
            if (b == 0x00 || (b >= 0xD0 && b <= 0xD8) || b == 0x01) {
                m_state = Entropy;
                return true;
            }
            if (b == 0xD9) return false;
            m_scan = b == 0xDA;
            m_state = Length1;
            return true;
        case Length1:
            m_left = unsigned(b) << 8;
            m_state = Length2;
            return true;
        case Length2:
            m_left |= b;
            m_left = m_left >= 2 ? m_left - 2 : 0;
            m_at = 0;
            m_state = m_left > 0 ? Body : Entropy;
            return true;
        case Body:
            if (m_scan) {
                // Ns, then a component id and its tables for each.
                if (m_at > 0 && m_at % 2 == 1 && m_at / 2 < m_count) onScan(b);
                if (m_at == 0) m_count = b;
            }
            ++m_at;
            if (--m_left == 0) m_state = Entropy;
            return true;
        }
        return true;
    }

private:
    enum State
    {
        Entropy,
        Marker,
        Length1,
        Length2,
        Body
    };
    State m_state = Entropy;
    bool m_scan = false;
    unsigned m_left = 0;
    unsigned m_at = 0;
    unsigned m_count = 0;
};

} // namespace

unsigned long long JpegFileStruct::WalkedBlocks(unsigned long long most)
{
    // From what the header read noted: the decoder's own fields go with a
    // decode that has ended.
    unsigned long long walked = frame.firstScanBlocks;
    if (!sourceManager || frame.scanData < 0) return walked;
    const long long resume = sourceManager->Position();
    if (!sourceManager->seek(frame.scanData)) return walked;
    ScanHeaders headers;
    auto onScan = [&](unsigned char id) {
        for (int c = 0; c < frame.count; ++c)
            if (frame.ids[c] == id) walked += frame.componentBlocks[c];
    };
    std::vector<char> piece(64 * 1024);
    bool more = true;
    while (more && walked <= most) {
        const long long got = sourceManager->read(piece.data(), static_cast<long long>(piece.size()));
        if (got <= 0) break;
        for (long long i = 0; i < got && more; ++i)
            more = headers.feed(static_cast<unsigned char>(piece[std::size_t(i)]), onScan);
    }
    sourceManager->seek(resume);
    return std::min(walked, most + 1);
}

unsigned JpegFileStruct::ReductionFor(unsigned width, unsigned height, unsigned limit)
{
    unsigned n = 8;
    for (int i = 0; i < 3 && width / n < limit && height / n < limit; ++i)
        n /= 2;
    return n;
}

void JpegFileStruct::noteFrame()
{
    frame = Frame();
    const jpeg_decompress_struct* d = decompressInfo;
    if (!d || d->num_components <= 0) return;
    frame.width = d->image_width;
    frame.height = d->image_height;
    frame.components = outputComponents(*d);
    for (int c = 0; c < d->num_components; ++c) {
        const unsigned long long blocks = static_cast<unsigned long long>(d->comp_info[c].width_in_blocks) *
                                          d->comp_info[c].height_in_blocks;
        frame.blocks += blocks;
        if (c < MAX_COMPONENTS) {
            frame.ids[c] = d->comp_info[c].component_id;
            frame.componentBlocks[c] = blocks;
            frame.count = c + 1;
        }
    }
    for (int i = 0; i < d->comps_in_scan && i < MAX_COMPS_IN_SCAN; ++i)
        if (d->cur_comp_info[i])
            frame.firstScanBlocks += static_cast<unsigned long long>(d->cur_comp_info[i]->width_in_blocks) *
                                     d->cur_comp_info[i]->height_in_blocks;
    // The header read stopped after the first scan's header: its data starts
    // where libjpeg's buffer stands.
    if (sourceManager && d->comps_in_scan > 0)
        frame.scanData = sourceManager->Position() - static_cast<long long>(sourceManager->bytes_in_buffer);
    // libjpeg's own rule for a buffered decode: a progressive file, or a
    // sequential one whose first scan leaves components out.
    frame.buffered = d->progressive_mode || d->comps_in_scan < d->num_components;
}

JpegFileStruct::DecodeCost JpegFileStruct::CostAt(unsigned scaleDenominator) const
{
    DecodeCost cost;
    const unsigned n = std::max(1u, scaleDenominator);
    cost.output = roundUp(frame.width, n) * roundUp(frame.height, n) * frame.components;
    cost.walked = frame.blocks * DCTSIZE2;
    if (frame.buffered) cost.coefficients = frame.blocks * DCTSIZE2 * sizeof(JCOEF);
    return cost;
}

bool JpegFileStruct::PreviewCostsLess(JpegFileStruct& preview, unsigned size)
{
    // The picture's reduced decode is what the preview would spare: it
    // stands in for it only where it costs less, in memory and work
    // together. A preview of the picture's own sides never does. Each costs
    // every walk its scans make over its blocks, at most as many as a
    // decode reads; the picture's scans are counted only as far as they
    // could still make the preview the cheaper one.
    DecodeCost previewCost = preview.CostAt(1);
    previewCost.walked = preview.WalkedBlocks(MaxScanPasses * preview.frame.blocks) * DCTSIZE2;
    DecodeCost pictureCost = CostAt(ReductionFor(Width(), Height(), size));
    if (previewCost.total() < pictureCost.total()) return true;
    const unsigned long long fixed = pictureCost.output + pictureCost.coefficients;
    const unsigned long long needed = (previewCost.total() - fixed) / DCTSIZE2 + 1;
    pictureCost.walked = WalkedBlocks(std::min(needed, MaxScanPasses * frame.blocks)) * DCTSIZE2;
    return previewCost.total() < pictureCost.total();
}

void JpegFileStruct::WeighDecode()
{
    const DecodeCost cost = CostAt(decompressInfo->scale_denom);
    memoryGrant = DataStorage::MemoryBudget::Grant();
    memoryGrant = DataStorage::MemoryBudget::Grant(cost.output + cost.coefficients);
    // A decode that could not run even alone within a background budget is
    // refused for its size, before libjpeg allocates anything of it.
    if (memoryGrant.refused())
        throw FileFormatError::Translated(
            QT_TRANSLATE_NOOP("FileFormat", "The picture is too large to open!"));
    if (!memoryGrant.granted())
        throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Canceled by user"));
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
