// Codes from pixel formats and back, and the selection of row adapters.
#include "color/bridge/CMMPixelFormat.h"

#include "color/xform/cColorFormat.h"

#include <QtGlobal>

#include <algorithm>

namespace Qorva {
namespace DataStorage {

using CMM::cColorFormat;

namespace {

// These space numbers are the ones CMM_PF2ColorSpace reads back out of a code, so the two switches
// have to change together. 0 stands for a space without a number, and ColorSpace2CMM_PF answers it
// with the code 0.
int engineSpace(ColorSpace space)
{
    switch (space) {
    case ColorSpaceGray:
        return 5;
    case ColorSpaceRGB:
        return 6;
    case ColorSpaceCMYK:
        return 8;
    case ColorSpaceLab:
        return 4;
    default:
        return 0;
    }
}

// The size field holds the bytes per sample, except that float is written as 0. That makes 0 a
// valid answer here, so an unsupported type has to be reported as -1.
int sizeField(int type)
{
    switch (type) {
    case ChannelTypeUInt8:
        return 1;
    case ChannelTypeUInt16:
        return 2;
    case ChannelTypeFloat:
        return 0;
    default:
        return -1;
    }
}

// The adapters take their layout as a template argument, so this switch turns the run-time order
// bits into one of four instantiations: plain, reversed (0x400), swapped first (0x800) or both
// (0xC00). The placement bits are fixed by the caller and combined with the order in the same
// constant.
template <class T, int Placement> Detail::UnpackFunction unpackFor(std::uint32_t order)
{
    using CMM::cProcessing;
    using Detail::sInputConv;
    switch (order) {
    case 0x400:
        return &cProcessing::tAdapter<T, sInputConv, Int2Type<Placement | 0x400>>::Unpack;
    case 0x800:
        return &cProcessing::tAdapter<T, sInputConv, Int2Type<Placement | 0x800>>::Unpack;
    case 0xC00:
        return &cProcessing::tAdapter<T, sInputConv, Int2Type<Placement | 0xC00>>::Unpack;
    default:
        return &cProcessing::tAdapter<T, sInputConv, Int2Type<Placement>>::Unpack;
    }
}

// The packing twin of unpackFor, with the same four orders. A new order bit needs a case in both
// switches, or it falls into the plain adapter.
template <class T, int Placement> Detail::PackFunction packFor(std::uint32_t order)
{
    using CMM::cProcessing;
    using Detail::sOutputConv;
    switch (order) {
    case 0x400:
        return &cProcessing::tAdapter<T, sOutputConv, Int2Type<Placement | 0x400>>::Pack;
    case 0x800:
        return &cProcessing::tAdapter<T, sOutputConv, Int2Type<Placement | 0x800>>::Pack;
    case 0xC00:
        return &cProcessing::tAdapter<T, sOutputConv, Int2Type<Placement | 0xC00>>::Pack;
    default:
        return &cProcessing::tAdapter<T, sOutputConv, Int2Type<Placement>>::Pack;
    }
}

template <class T> Detail::UnpackFunction unpackForKey(std::uint32_t key)
{
    const std::uint32_t order = key & 0xC00;
    // The Lab flag is tested first, so a key with both flags gets the Lab adapter and its spread
    // flag has no effect.
    if (key & Detail::kLabKey) return unpackFor<T, int(Detail::kLabKey)>(order);
    if (key & Detail::kSpreadKey) return unpackFor<T, int(Detail::kSpreadKey)>(order);
    return unpackFor<T, 0>(order);
}

template <class T> Detail::PackFunction packForKey(std::uint32_t key)
{
    const std::uint32_t order = key & 0xC00;
    // Only the Lab flag selects a placement when packing; there is no spread variant as there is
    // for unpacking.
    if (key & Detail::kLabKey) return packFor<T, int(Detail::kLabKey)>(order);
    return packFor<T, 0>(order);
}

// Both adapter getters call this before their switch, because their default branch picks the float
// adapter. Without the check a size field of 3 would be handled as float samples.
bool knownSampleSize(unsigned code)
{
    const int bytes = cColorFormat::Bytes(code);
    if (bytes == 0 || bytes == 1 || bytes == 2) return true;
    qCritical("Unsupported bytes size: %d\n", bytes);
    return false;
}

} // namespace

unsigned ColorSpace2CMM_PF(ColorSpace space, ChannelType type)
{
    const int cs = engineSpace(space);
    const int size = sizeField(type);
    // The test is size < 0 and not size == 0, since 0 is the valid size field of float.
    if (cs == 0 || size < 0) return 0;
    const int colours = ChannelSet::standardChannels(space, false).count;
    // For 8-bit RGB the call is Make(6, 3, 0, 1): space 6, three colours, no extras, one byte.
    // PixelFormat2CMM_PF adds extras and order bits to this base code afterwards.
    return cColorFormat::Make(cs, colours & 0xF, 0, size);
}

ColorSpace CMM_PF2ColorSpace(unsigned code)
{
    switch (cColorFormat::Space(code)) {
    case 4:
        return ColorSpaceLab;
    case 5:
        return ColorSpaceGray;
    case 6:
        return ColorSpaceRGB;
    case 8:
        return ColorSpaceCMYK;
    default:
        return ColorSpaceNone;
    }
}

ColorSpace ColorSpaceCMM2Qorva(CMM::icColorSpaceSignature signature)
{
    using CMM::Sig;
    // The signatures are four characters long, so RGB and Lab carry a trailing space and would not
    // match without it.
    if (signature == Sig('G', 'R', 'A', 'Y')) return ColorSpaceGray;
    if (signature == Sig('R', 'G', 'B', ' ')) return ColorSpaceRGB;
    if (signature == Sig('C', 'M', 'Y', 'K')) return ColorSpaceCMYK;
    if (signature == Sig('L', 'a', 'b', ' ')) return ColorSpaceLab;
    return ColorSpaceNone;
}

unsigned PixelFormat2CMM_PF(const PixelFormat& format)
{
    if (format.commonType == ChannelTypeInvalid) {
        qCritical("Not identical pixel type in Qorva pixel format not supported\n");
        return 0;
    }
    const ChannelSet set = format.channels();
    // A skipped slot or a repeated id takes bytes that no code can describe:
    // a converter would read and write the buffer with another pixel size.
    if (set.count != format.count) return 0;
    const ColorSpace space = set.colorSpace();
    bool reversed = false;
    if (space == ColorSpaceRGB || space == ColorSpaceCMYK || space == ColorSpaceLab) {
        const ChannelSet colours = ChannelSet::standardChannels(space, false);
        // The colours must sit side by side in standard or in exactly opposite order. R, G, B at
        // positions 0, 1, 2 is ascending; B, G, R puts R at 2, G at 1 and B at 0, which is
        // descending and sets the reverse bit. R, A, G, B jumps from 0 to 2, fits neither and
        // gives 0.
        int previous = -1;
        bool ascending = true, descending = true;
        for (Channel c : colours) {
            const int position = format.indexOf[c];
            if (previous >= 0) {
                ascending = ascending && position == previous + 1;
                descending = descending && position == previous - 1;
            }
            previous = position;
        }
        if (!ascending && !descending) return 0;
        reversed = !ascending;
    } else if (space != ColorSpaceGray) {
        return 0;
    }
    unsigned code = ColorSpace2CMM_PF(space, format.commonType);
    if (code == 0) return 0;
    if (reversed) code |= kCodeReverse;
    // What remains after the colours counts as extra samples, whatever their channel ids are.
    const int extra = set.count - cColorFormat::Channels(code);
    if (extra == 0) return code;
    // Three bits hold the count: more would be stored truncated and describe
    // another pixel size.
    if (extra > 7) return 0;
    const int n = format.count;
    // A colour in the last position means that the extras have to stand in front. Reversing
    // already moves trailing extras to the front, so A, B, G, R needs the reverse bit alone, while
    // A, R, G, B needs the swap bit.
    if (isColorChannel(format.descriptors[n - 1].channel)) {
        if (isColorChannel(format.descriptors[0].channel)) return 0;
        for (int i = 0; i < extra; ++i)
            if (isColorChannel(format.descriptors[i].channel)) return 0;
        return code | (unsigned(extra) << 7) | (reversed ? 0u : kCodeSwapFirst);
    }
    for (int i = n - extra; i < n; ++i)
        if (isColorChannel(format.descriptors[i].channel)) return 0;
    // Here the extras come last: R, G, B, A needs no order bit, and B, G, R, A needs reverse and
    // swap together. The count goes into bits 7 to 9, so one alpha adds 0x80 and seven extras add
    // 0x380, just below the reverse bit 0x400.
    return code | (unsigned(extra) << 7) | (reversed ? kCodeSwapFirst : 0u);
}

PixelFormat CMM_PF2PixelFormat(unsigned code)
{
    if (code & kCodeFlavor) {
        qCritical("CMM Flavor in color format not supported\n");
        return PixelFormat();
    }
    ChannelType type;
    switch (cColorFormat::Bytes(code)) {
    case 1:
        type = ChannelTypeUInt8;
        break;
    case 2:
        type = ChannelTypeUInt16;
        break;
    case 0:
        type = ChannelTypeFloat;
        break;
    default:
        return PixelFormat();
    }
    const ChannelSet set =
        ChannelSet::standardChannels(CMM_PF2ColorSpace(code), cColorFormat::Extras(code) == 1);
    PixelFormat format(set, type);
    // The count check keeps the rotation below from running on an empty list, where ids + n - 1
    // would point before the array.
    if (format.count > 0 && (code & (kCodeReverse | kCodeSwapFirst))) {
        int ids[PixelFormat::MaxPositions + 1];
        const int n = format.count;
        for (int i = 0; i < n; ++i)
            ids[i] = format.descriptors[i].channel;
        // The swap has to come before the reversal to mirror PixelFormat2CMM_PF. With both bits
        // set, R, G, B, A rotates to A, R, G, B and then reverses to B, G, R, A; the other order
        // would end in R, G, B, A again.
        if (code & kCodeSwapFirst) std::rotate(ids, ids + n - 1, ids + n);
        if (code & kCodeReverse) std::reverse(ids, ids + n);
        // The array has one element more than MaxPositions so that this terminator fits behind a
        // full list.
        ids[n] = ChannelListEnd;
        format = PixelFormat(ids, type);
    }
    return format;
}

Detail::UnpackFunction GetUnpackAdapter(unsigned code)
{
    if (!knownSampleSize(code)) return nullptr;
    // The key, not the whole code, selects the instantiation; the sample type is chosen separately
    // from the size field.
    const std::uint32_t key = Detail::UnpackKey(code);
    switch (cColorFormat::Bytes(code)) {
    case 1:
        return unpackForKey<unsigned char>(key);
    case 2:
        return unpackForKey<unsigned short>(key);
    default:
        return unpackForKey<float>(key);
    }
}

Detail::PackFunction GetPackAdapter(unsigned code)
{
    if (!knownSampleSize(code)) return nullptr;
    const std::uint32_t key = Detail::PackKey(code);
    switch (cColorFormat::Bytes(code)) {
    case 1:
        return packForKey<unsigned char>(key);
    case 2:
        return packForKey<unsigned short>(key);
    default:
        return packForKey<float>(key);
    }
}

int CMM_PixelSize(unsigned code)
{
    const int bytes = cColorFormat::Bytes(code);
    // A size field of 0 means four-byte floats, so float RGB with one extra takes 4 * (3 + 1) = 16
    // bytes.
    return (bytes == 0 ? 4 : bytes) * (cColorFormat::Channels(code) + cColorFormat::Extras(code));
}

namespace Detail {

// The adapter is looked up once per conversion object. unpack is null when the size field of the
// code is not 0, 1 or 2.
sInputConv::sInputConv(std::uint32_t code) : sCommonConv(code), unpack(GetUnpackAdapter(code)) {}

sOutputConv::sOutputConv(std::uint32_t code) : sCommonConv(code), pack(GetPackAdapter(code)) {}

} // namespace Detail

} // namespace DataStorage
} // namespace Qorva
