// The write-back reads the plane's own samples of the written rectangle,
// replaces those of the changed pixels and writes the rows back: a pixel the
// engine did not change is written with the very samples it had.
#include "retouch/engine/WorkBufferAccess.h"

#include "color/bridge/ProcessingFactoryCMM.h"
#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/core/PixelFormat.h"
#include "retouch/engine/GrayWorkBuffer.h"
#include "retouch/engine/WorkSample.h"

#include <cstdint>
#include <cstring>

namespace Qorva {
namespace Document {
namespace Filters {

using namespace DataStorage;

namespace {

PixelFormat rgb8Format()
{
    return PixelFormat(ChannelSet(3, ChannelRed, ChannelGreen, ChannelBlue), ChannelTypeUInt8);
}

// These are the sample types mergeRow is instantiated for. writeChanged treats whatever is neither
// 8-bit nor 16-bit as float, so a gray or RGB plane of another type has to be turned away by this
// test first.
bool knownType(int type)
{
    return type == ChannelTypeUInt8 || type == ChannelTypeUInt16 || type == ChannelTypeFloat;
}

// Replaces the changed pixels of one row of native samples (channels per pixel) from the work row.
template <class T>
void mergeRow(unsigned char* nativeRow, const unsigned char* workRow, const unsigned char* changed, int width,
              int channels, int workChannelsUsed)
{
    for (int x = 0; x < width; ++x) {
        if (!changed[x]) continue;
        for (int c = 0; c < channels; ++c) {
            // Gray takes the first of the work pixel's three bytes. For 16-bit RGB, pixel 2 and
            // channel 1 read work byte 7; a value of 200 becomes 51400 and lands at byte (2 * 3 +
            // 1) * 2 = 14 of the native row.
            const T v = fromWorkByte<T>(workRow[3 * x + (workChannelsUsed == 1 ? 0 : c)]);
            std::memcpy(nativeRow + (std::size_t(x) * channels + c) * sizeof(T), &v, sizeof(T));
        }
    }
}

} // namespace

bool workConverters(const PixelPlane& plane, CMM::cProcessing::ptr_t& forward,
                    CMM::cProcessing::ptr_t& backward)
{
    // Cleared first, so a gray or RGB plane returns true with both null: there, null means not
    // needed rather than failed.
    forward = nullptr;
    backward = nullptr;
    if (plane.hasChannel(ChannelGray) || plane.channelSet(ChannelFilterColor).colorSpace() == ColorSpaceRGB)
        return true;
    // Only the colour channels go through the converters: alpha and the other
    // channels are never rewritten.
    const PixelFormat native(plane.channelSet(ChannelFilterColor), ChannelType(plane.colorChannelType()));
    const CMM::eXForm_Flags flags(CMM::XForm_NoPrecalculation);
    forward = GetProcessingCMM(native, plane.profile(), rgb8Format(), nullptr, -1, -1, flags);
    backward = GetProcessingCMM(rgb8Format(), nullptr, native, plane.profile(), -1, -1, flags);
    // Without both, the RGB bytes would not be this plane's colours.
    return forward && backward;
}

WorkBufferAccess::WorkBufferAccess(const PixelPlane& plane, const CMM::cProcessing::ptr_t& forward,
                                   const CMM::cProcessing::ptr_t& backward)
    : m_forward(forward), m_backward(backward)
{
    // The same two tests in the same order as in workConverters, so a plane that got no converters
    // there does not end up as Converted here.
    if (plane.hasChannel(ChannelGray)) {
        m_type = plane.channelType(ChannelGray);
        m_kind = knownType(m_type) ? Gray : Unsupported;
    } else if (plane.channelSet(ChannelFilterColor).colorSpace() == ColorSpaceRGB) {
        m_type = plane.channelType(ChannelRed);
        // One m_type stands for all three channels, because mergeRow steps through the pixel with
        // a single sample size.
        const bool uniform =
            plane.channelType(ChannelGreen) == m_type && plane.channelType(ChannelBlue) == m_type;
        m_kind = knownType(m_type) && uniform ? Rgb : Unsupported;
    } else {
        m_type = plane.colorChannelType();
        // No knownType test here: the converted pixels are copied back as whole blocks of bytes
        // and never pass through mergeRow.
        m_kind = forward && backward ? Converted : Unsupported;
    }
}

void WorkBufferAccess::read(const PixelPlane& plane, const RectT<int>& rect,
                            std::vector<unsigned char>& buffer) const
{
    const unsigned int stride = unsigned(rect.width()) * 3u;
    switch (m_kind) {
    case Gray:
        getGray(plane, rect, buffer);
        break;
    case Rgb:
        getData(plane, rect, buffer.data(), stride, rgb8Format());
        break;
    case Converted: {
        const PixelFormat native(plane.channelSet(ChannelFilterColor), ChannelType(m_type));
        // Clipping keeps the rows inside the plane, while the offsets below still count from rect,
        // whose origin may lie outside it.
        const RectT<int> r = rect & plane.bounds();
        if (r.isEmpty()) break;
        std::vector<unsigned char> row(std::size_t(r.width()) * native.pixelSize);
        for (int y = r.top; y < r.bottom; ++y) {
            getData(plane, RectT<int>(r.left, y, r.right, y + 1), row.data(), unsigned(row.size()), native);
            // With rect starting at (-2, -1) and 10 wide, the stride is 30 and plane row 0 goes to
            // byte 1 * 30 + 3 * 2 = 36.
            m_forward->Do(row.data(),
                          buffer.data() + std::size_t(y - rect.top) * stride + 3 * (r.left - rect.left),
                          r.width());
        }
        break;
    }
    case Unsupported:
        break;
    }
}

void WorkBufferAccess::writeChanged(PixelPlane& plane, const RectT<int>& bufferRect,
                                    const std::vector<unsigned char>& buffer, const unsigned char* changed,
                                    const RectT<int>& writeRect) const
{
    if (m_kind == Unsupported) return;
    // Clipped to bufferRect as well as to the plane, since the offsets into buffer and changed
    // hold only inside bufferRect.
    const RectT<int> r = writeRect & bufferRect & plane.bounds();
    if (r.isEmpty()) return;
    const int bufferWidth = bufferRect.width();
    PixelFormat native;
    if (m_kind == Gray)
        native = PixelFormat(ChannelSet(1, ChannelGray), ChannelType(m_type));
    else
        native = PixelFormat(plane.channelSet(ChannelFilterColor), ChannelType(m_type));
    const int channels = native.count;
    const std::size_t rowBytes = std::size_t(r.width()) * native.pixelSize;
    std::vector<unsigned char> rows(rowBytes * std::size_t(r.height()));
    // Must come before the merge: setData at the end writes the whole of r, and rows would
    // otherwise still hold zeros wherever changed is 0.
    getData(plane, r, rows.data(), unsigned(rowBytes), native);
    std::vector<unsigned char> converted(m_kind == Converted ? rowBytes : 0);
    for (int y = r.top; y < r.bottom; ++y) {
        // A pixel index, used as it is for changed and times 3 for buffer. With bufferRect at (10,
        // 20) and 100 wide, the pixel (15, 22) gives 2 * 100 + 5 = 205, so its work bytes start at
        // 615.
        const std::size_t offset = std::size_t(y - bufferRect.top) * bufferWidth + (r.left - bufferRect.left);
        const unsigned char* workRow = buffer.data() + 3 * offset;
        const unsigned char* changedRow = changed + offset;
        unsigned char* nativeRow = rows.data() + std::size_t(y - r.top) * rowBytes;
        if (m_kind == Converted) {
            // The whole row is converted in one call, but only marked pixels are copied from the
            // result. The others would lose precision on the way through 8-bit RGB.
            m_backward->Do(workRow, converted.data(), r.width());
            for (int x = 0; x < r.width(); ++x)
                if (changedRow[x])
                    std::memcpy(nativeRow + std::size_t(x) * native.pixelSize,
                                converted.data() + std::size_t(x) * native.pixelSize,
                                std::size_t(native.pixelSize));
            continue;
        }
        const int used = m_kind == Gray ? 1 : 3;
        // The constructor left only three types possible for Gray and Rgb, so the last branch is
        // float.
        if (m_type == ChannelTypeUInt8)
            mergeRow<std::uint8_t>(nativeRow, workRow, changedRow, r.width(), channels, used);
        else if (m_type == ChannelTypeUInt16)
            mergeRow<std::uint16_t>(nativeRow, workRow, changedRow, r.width(), channels, used);
        else
            mergeRow<float>(nativeRow, workRow, changedRow, r.width(), channels, used);
    }
    setData(plane, r, rows.data(), unsigned(rowBytes), native);
}

} // namespace Filters
} // namespace Document
} // namespace Qorva
