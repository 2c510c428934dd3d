// The monitor-profile data source of the texture grid.
#include "DataView/GPU/OGL/CacheEntry.h"

#include "color/bridge/CMMPixelFormat.h"
#include "color/bridge/ProcessingFactoryCMM.h"
#include "color/bridge/cManagerCMM_XForm.h"
#include "color/planes/DataPyramid.h"
#include "color/planes/InterleavedAccess.h"
#include "pixels/convert/ConvertMemory.h"
#include "pixels/store/DataChannel.h"

#include <cmath>
#include <cstring>

namespace Qorva {
namespace GPU {

using namespace DataStorage;

namespace {

// Picks a texture format for the shown channels of a pyramid and fills buffers with texels in it.
// InitData derives formats, transform and mode from the level 0 format, the shown channels and the
// monitor profile. GetData follows the mode: it reads the pyramid directly, goes through converted
// level caches, or expands pixels with a converted palette. The direct path tries UniformFill,
// then InterleaveBytes, then the general getData, while TileWalk serves hidden RGB channels and
// CMYK inks. SourcePartialDirty marks changed areas, which later GetData calls convert on demand.
constexpr unsigned kCodeBGR8 = 394265;
constexpr unsigned kCodeBGRA8 = 396441;
constexpr int kSide = DataChannel::TileSide;

// Relies on the ink channel ids being contiguous from ChannelCyan to ChannelBlack.
bool IsCMYKInk(int c)
{
    return c >= ChannelCyan && c <= ChannelBlack;
}

bool IsExtra(int c)
{
    return c >= ChannelAlpha && c <= ChannelExtra;
}

// The order of the ids is the order of the bytes in a texel. The tables are built once all
// channels have been added.
PixelFormat Layout(std::initializer_list<int> ids)
{
    PixelFormat format;
    for (int id : ids)
        format.addChannel(Channel(id), ChannelTypeUInt8);
    format.buildTables();
    return format;
}

// 255 - v in 8 bits for every sample type; false for a type without one.
bool CopyInvertedToBytes(unsigned char* dst, int dstStep, const unsigned char* src, int srcStep, int type)
{
    // Inks are stored as amounts while a texture holds brightness, so no ink becomes 255 and full
    // ink 0. In 16 bits, 0 gives (65535 + 127) / 257 = 255 and 65535 gives 127 / 257 = 0. A float
    // of 0.25 gives 191.25, rounded to 191. The samples are read with memcpy, so src needs no
    // alignment.
    switch (type) {
    case ChannelTypeUInt8:
        *dst = static_cast<unsigned char>(255 - *src);
        break;
    case ChannelTypeUInt16: {
        std::uint16_t v;
        std::memcpy(&v, src, 2);
        *dst = static_cast<unsigned char>((65535 - v + 127) / 257);
        break;
    }
    case ChannelTypeFloat: {
        float v;
        std::memcpy(&v, src, 4);
        *dst = static_cast<unsigned char>(int(std::round((1.0 - double(v)) * 255.0)));
        break;
    }
    case ChannelTypeDouble: {
        double v;
        std::memcpy(&v, src, 8);
        *dst = static_cast<unsigned char>(int(std::round((1.0 - v) * 255.0)));
        break;
    }
    default:
        // The destination is left untouched here; TileWalk reports the type.
        return false;
    }
    (void)dstStep, (void)srcStep;
    return true;
}

} // namespace

std::vector<SmartPtr<cTextureGrid::sCacheEntry>>& SharedCacheEntries()
{
    // Created on the first call and shared from then on. The smart pointers keep listed entries
    // alive until they are taken out of the list.
    static std::vector<SmartPtr<cTextureGrid::sCacheEntry>> entries;
    return entries;
}

bool fnCacheCMM2TexByPtr(const cTextureGrid::sCacheEntry& entry, const DataPyramid* pyramid,
                         const ChannelSet& channels, const CMM::cProfile* monitor)
{
    // Both are compared by address: a second profile object with equal contents does not match.
    if (entry.pyramid != pyramid || entry.monitor.get() != monitor) return false;
    // An entry showing one channel also matches a request for a different single channel, so a
    // match does not prove that the wanted channel is the one set up. InitData is what switches
    // it.
    return entry.channels == channels || (entry.channels.count == 1 && channels.count == 1);
}

// The pyramid is held by a plain pointer that takes no reference, so it has to outlive every use
// of the entry.
cTextureGrid::sCacheEntry::sCacheEntry(DataPyramid* p, const ChannelSet& shown, const CMM::cProfile::ptr_t& m)
    : pyramid(p)
{
    InitData(0, shown, m);
}

// Works out everything that depends on the arguments and may be called again on a live entry; the
// transform and the cache planes are then reused where they still fit. The pyramid pointer must
// not be null.
void cTextureGrid::sCacheEntry::InitData(int v, const ChannelSet& shown, const CMM::cProfile::ptr_t& m)
{
    version = v;
    channels = shown;
    monitor = m;
    hiddenChannels = false;

    PixelFormat format;
    // Without levels the format stays empty, which ends in the unsupported branch below.
    if (pyramid->levelCount() > 0)
        format = pyramid->level(0).pixelFormat(ChannelFilterColor | ChannelFilterExtra);
    // At most one non-colour channel: the lowest.
    bool extraSeen = false;
    // Alpha has the first id of this range, so it wins over the extra channels: with alpha and one
    // extra present, the extra is dropped.
    for (int id = ChannelAlpha; id <= ChannelExtra; ++id) {
        if (format.indexOf[id] < 0) continue;
        if (extraSeen) format.removeChannel(Channel(id));
        extraSeen = true;
    }
    format.buildTables();
    const ChannelSet colors = format.channels().filter(ChannelFilterColor);
    const bool hiddenCondition = colors != shown;
    ChannelSet hidden = colors;
    hidden -= shown;
    // Skipping keeps the place of a hidden channel in the pixel, so the stride still agrees with
    // the code handed to the transform. With RGB in the image and red and green shown, blue
    // becomes a gap that CMM_CachePyramidLevel::Validate fills with a neutral value.
    inputFormat = hiddenCondition ? format.skipped(hidden) : format;
    const bool alpha = format.indexOf[ChannelAlpha] >= 0;
    const ColorSpace space = colors.colorSpace();

    textureFormat = TexFmt_None;
    textureLayout.clear();
    inputCode = outputCode = 0;
    // Without colour channels just a single alpha or extra channel can be shown; an empty format
    // stays TexFmt_None.
    if (colors.count == 0) {
        if (format.count == 1 && IsExtra(format.descriptors[0].channel)) {
            textureFormat = TexFmt_Alpha8;
            textureLayout = Layout({format.descriptors[0].channel});
        }
    } else if (space == ColorSpaceGray) {
        textureFormat = alpha ? TexFmt_LuminanceAlpha8 : TexFmt_Luminance8;
        textureLayout = alpha ? Layout({ChannelGray, ChannelAlpha}) : Layout({ChannelGray});
    } else if (space == ColorSpaceIndexed) {
        // The layout is that of the index pixels, not of the BGRA texels, because getData looks
        // the colours up in the palette. The codes describe palette entries, as those are what the
        // transform converts.
        textureFormat = TexFmt_BGRA8;
        textureLayout = format;
        inputCode = outputCode = PixelFormat2CMM_PF(PixelFormat::qrgbaFormat());
    } else if (space == ColorSpaceRGB || space == ColorSpaceCMYK || space == ColorSpaceLab) {
        const unsigned code = PixelFormat2CMM_PF(format);
        // A format without a CMM code is unsupported, even if a single channel of it is shown.
        if (code != 0) {
            // A single channel is shown as grey. Both codes stay 0, so no transform is requested
            // and its raw values reach the texture.
            if (shown.count == 1) {
                const int c = *shown.begin();
                textureFormat = alpha ? TexFmt_LuminanceAlpha8 : TexFmt_Luminance8;
                textureLayout = alpha ? Layout({c, ChannelAlpha}) : Layout({c});
            } else {
                textureFormat = alpha ? TexFmt_BGRA8 : TexFmt_BGRX8;
                textureLayout = CMM_PF2PixelFormat(kCodeBGRA8);
                // Without alpha the byte becomes a gap instead of vanishing, so texels keep their
                // size.
                if (!alpha) textureLayout = textureLayout.skipped(ChannelSet(1, ChannelAlpha));
                inputCode = code;
                outputCode = alpha ? kCodeBGRA8 : kCodeBGR8;
            }
        }
    }
    // Clears what an earlier successful call may have left, so that no stale cache or converter
    // survives. GetData returns false from here on.
    if (textureFormat == TexFmt_None) {
        mode = 0;
        levels.clear();
        inputCode = outputCode = 0;
        textureLayout.clear();
        transform.reset();
        converter.reset();
        qCritical("Unsupported channel set format\n");
        return;
    }

    // Conversion needs a code, an image profile and a monitor profile that is a different object.
    // Otherwise pixels go to the texture unconverted.
    const bool wanted = inputCode != 0 && pyramid->profile() && m && m.get() != pyramid->profile().get();
    if (wanted) {
        CMM::cXForm::ptr_t xform =
            ManagerCMM_XForm()->Get(pyramid->profile(), inputCode, m, outputCode, CMM::cProfile::ptr_t(), -1,
                                    -1, DefaultXFormFlags());
        // If the same transform comes back, the converter built from it is kept. A null transform
        // gives a null converter, and the entry falls back to mode 0 below.
        if (xform != transform) {
            transform = xform;
            converter = xform ? GetXFormForTextures(xform.get()) : CMM::cProcessing::ptr_t();
        }
    } else {
        transform.reset();
        converter.reset();
    }

    // With a palette it is enough to convert its entries, so no level caches are needed. The work
    // is put off until GetData first needs it.
    if (converter && pyramid->palette()) {
        mode = 2;
        paletteDirty = true;
        outputFormat = format;
        levels.clear();
        return;
    }
    if (!converter) {
        mode = 0;
        // Set when RGB channels are hidden in a colour texture; GetData then uses TileWalk, which
        // writes them as 0. A single shown channel has a luminance texture and does not need this.
        hiddenChannels = hiddenCondition && space == ColorSpaceRGB &&
                         (textureFormat == TexFmt_BGRX8 || textureFormat == TexFmt_BGRA8);
        paletteDirty = bool(pyramid->palette());
        outputFormat = textureLayout;
        levels.clear();
        return;
    }

    // Mode 1: the level caches.
    outputFormat = CMM_PF2PixelFormat(outputCode);
    const SizeT<int> size0 = pyramid->level(0).size();
    const ChannelSet layoutChannels = textureLayout.withoutSkips().channels();
    // Comparing level 0 is enough, as the number and sizes of the other levels follow from it. The
    // planes are kept, but all their pixels become invalid because the transform or the shown
    // channels may have changed.
    if (!levels.empty() && levels[0].plane.size() == size0 &&
        levels[0].plane.pixelFormat(ChannelFilterColor | ChannelFilterExtra).channels() == layoutChannels) {
        for (CMM_CachePyramidLevel& level : levels) {
            level.invalid.SetEmpty();
            level.invalid.Include(level.plane.bounds());
        }
    } else {
        int n = CalcPyramidLevels(size0);
        SizeT<int> size = size0;
        // An image for which no level is counted still gets one plane, the size of one tile.
        if (n == 0) n = 1, size = SizeT<int>(kSide, kSide);
        // Clearing first gives every element a fresh state, so nothing is carried over from a
        // previous set of planes.
        levels.clear();
        levels.resize(size_t(n));
        for (int i = 0; i < n; ++i) {
            CMM_CachePyramidLevel& level = levels[size_t(i)];
            level.plane = PixelPlane(layoutChannels, ChannelTypeUInt8, size);
            level.invalid.SetEmpty();
            level.invalid.Include(level.plane.bounds());
            level.index = i;
            // Points at this entry's own vector, through which a level reaches the next finer one.
            // Copying the entry would leave the copied levels pointing at the vector of the source
            // entry.
            level.levels = &levels;
            // Halves rounding up and stops at 1: a 5 x 3 level is followed by 3 x 2, 2 x 1 and 1 x
            // 1. The averaging in Validate rounds its target the same way.
            size = SizeT<int>(qMax(1, (size.width + 1) / 2), qMax(1, (size.height + 1) / 2));
        }
    }
    mode = 1;
    paletteDirty = false;
}

bool cTextureGrid::sCacheEntry::GetData(int level, const RectT<int>& rect, void* buffer, int pitch)
{
    if (textureFormat == TexFmt_None) return false;
    // A level outside the pyramid also returns false, with the buffer untouched.
    if (level < 0 || level >= pyramid->levelCount()) return false;
    const PyramidLevel& source = pyramid->level(level);
    if (mode == 1 && level < int(levels.size())) {
        CMM_CachePyramidLevel& cache = levels[size_t(level)];
        // Has to come before the read: it converts those parts of the rectangle that are still
        // invalid, and nothing outside it.
        cache.Validate(*pyramid, rect, inputFormat, outputFormat, textureLayout, converter.get());
        getData(cache.plane, rect, buffer, unsigned(pitch), textureLayout);
        return true;
    }
    if (mode == 2) {
        // Do works in place, so the palette is taken afresh from the pyramid first; running it on
        // already converted entries would apply the transform twice. InitData is what sets the
        // flag in this mode, while SourcePartialDirty does not, so a changed palette needs
        // InitData.
        if (paletteDirty) {
            paletteDirty = false;
            palette = *pyramid->palette();
            converter->Do(palette.entries, palette.entries, palette.count);
        }
        getData(source, rect, buffer, unsigned(pitch), palette);
        return true;
    }
    const bool hasPalette = bool(pyramid->palette());
    // These cases need hidden channels blacked out or inks inverted, which neither fast path below
    // does.
    if (!hasPalette && (hiddenChannels || channels.incompleteColorSpace() == ColorSpaceCMYK)) {
        TileWalk(level, rect, static_cast<unsigned char*>(buffer), pitch);
        return true;
    }
    // The two fast paths return false before writing a byte, so the next one in line starts on an
    // untouched buffer.
    if (hasPalette)
        getData(source, rect, buffer, unsigned(pitch), *pyramid->palette());
    else if (!UniformFill(level, rect, static_cast<unsigned char*>(buffer), pitch) &&
             !InterleaveBytes(level, rect, static_cast<unsigned char*>(buffer), pitch))
        getData(source, rect, buffer, unsigned(pitch), textureLayout);
    return true;
}

bool cTextureGrid::sCacheEntry::UniformFill(int levelIndex, const RectT<int>& rect, unsigned char* buffer,
                                            int pitch)
{
    const PyramidLevel& level = pyramid->level(levelIndex);
    // A rectangle that reaches past the level is left to the general path.
    if (!level.bounds().contains(rect) || rect.isEmpty()) return false;
    // Skipped bytes get what the upload would write there.
    unsigned char texel[PixelFormat::MaxPositions * 8];
    std::memset(texel, 255, sizeof(texel));
    for (int j = 0; j < textureLayout.count; ++j) {
        const int c = textureLayout.descriptors[j].channel;
        if (c == ChannelNone) continue;
        if (!level.hasChannel(c)) return false;
        const DataChannel* channel = level.channelReadOnly(rect, c);
        // Eight bytes hold a sample of the widest type, a double.
        unsigned char value[8] = {};
        // One channel with varying values ends the attempt, before anything is written to the
        // buffer.
        if (!channel || !channel->isMonotone(rect, value)) return false;
        convertMemory(texel + textureLayout.offsets[j], value, ChannelTypeUInt8, channel->type(), 1);
    }
    const int size = textureLayout.pixelSize;
    // The first row is built texel by texel and then copied to the rows below. Bytes between the
    // end of a row and the pitch are not touched: 100 texels of 4 bytes copy 400 bytes, whatever
    // the pitch.
    unsigned char* first = buffer;
    for (int x = 0; x < rect.width(); ++x)
        std::memcpy(first + size_t(x) * size_t(size), texel, size_t(size));
    for (int y = 1; y < rect.height(); ++y)
        std::memcpy(buffer + size_t(y) * size_t(pitch), first, size_t(rect.width()) * size_t(size));
    return true;
}

bool cTextureGrid::sCacheEntry::InterleaveBytes(int levelIndex, const RectT<int>& rect, unsigned char* buffer,
                                                int pitch)
{
    const PyramidLevel& level = pyramid->level(levelIndex);
    if (!level.bounds().contains(rect) || rect.isEmpty()) return false;
    const int texel = textureLayout.pixelSize;
    std::vector<std::pair<int, const DataChannel*>> sources;
    for (int j = 0; j < textureLayout.count; ++j) {
        const int c = textureLayout.descriptors[j].channel;
        if (c == ChannelNone) continue;
        const DataChannel* channel = level.hasChannel(c) ? level.channelReadOnly(rect, c) : nullptr;
        // All channels are checked before the first write, so a refusal leaves the buffer as it
        // was.
        if (!channel || channel->type() != ChannelTypeUInt8) return false;
        sources.emplace_back(textureLayout.offsets[j], channel);
    }
    // Four-byte texels are composed whole, so the loop runs on words; a
    // skipped byte gets the 255 the upload would write there.
    const bool words = texel == 4 && sources.size() >= 3 && sources.size() <= 4;
    // Stands in for the samples of a one-value tile. This and the arrays below have four slots, so
    // a layout with more channels would need them enlarged.
    unsigned char constants[4][kSide];
    // Visits the tiles that the rectangle touches. With a side of 64, say, rows 100 to 200 touch
    // tile rows 1, 2 and 3. The bounds test above rules out negative coordinates, for which the
    // division would round the wrong way.
    for (int ty = rect.top / kSide; ty * kSide < rect.bottom; ++ty) {
        for (int tx = rect.left / kSide; tx * kSide < rect.right; ++tx) {
            const RectT<int> piece =
                RectT<int>(tx * kSide, ty * kSide, (tx + 1) * kSide, (ty + 1) * kSide) & rect;
            const int w = piece.width();
            unsigned char* dst0 = buffer + size_t(pitch) * size_t(piece.top - rect.top) +
                                  size_t(texel) * size_t(piece.left - rect.left);
            const unsigned char* rows[4] = {};
            int steps[4] = {};
            int shifts[4] = {};
            std::vector<DataChannel::TileReadOnly> cursors;
            // The row pointers refer to data reached through the cursors, so the cursors must stay
            // in place until the tile is done.
            cursors.reserve(sources.size());
            for (size_t k = 0; k < sources.size(); ++k) {
                const DataChannel* channel = sources[k].second;
                cursors.emplace_back(channel, ty * channel->tilesAcross() + tx);
                DataChannel::TileReadOnly& cursor = cursors.back();
                if (cursor.isMonotone()) {
                    unsigned char value = 0;
                    cursor.getMonotoneValue(&value);
                    if (words) {
                        std::memset(constants[k], value, kSide);
                        // A step of 0 makes every row read the same constant line; w is at most
                        // kSide, so the line is long enough.
                        rows[k] = constants[k], steps[k] = 0;
                    } else {
                        unsigned char* dst = dst0 + sources[k].first;
                        for (int y = 0; y < piece.height(); ++y, dst += pitch)
                            for (int x = 0; x < w; ++x)
                                dst[x * texel] = value;
                        continue;
                    }
                } else {
                    // Address of the first sample of the piece within its tile. With a side of 64,
                    // a piece starting at x 70, y 130 begins at 2 * 64 + 6 = 134.
                    rows[k] = cursor.data() + (piece.top % kSide) * kSide + piece.left % kSide;
                    steps[k] = kSide;
                }
                // Turns a byte offset into a shift within a little-endian word: offset 2 becomes
                // 16.
                shifts[k] = 8 * sources[k].first;
                if (!words) {
                    unsigned char* dst = dst0 + sources[k].first;
                    const unsigned char* src = rows[k];
                    for (int y = 0; y < piece.height(); ++y, dst += pitch, src += kSide)
                        for (int x = 0; x < w; ++x)
                            dst[x * texel] = src[x];
                }
            }
            if (!words) continue;
            // Keeps 255 in the bytes that no source writes. Shifts 0, 8 and 16 leave 0xFF000000;
            // four sources leave 0.
            std::uint32_t fill = 0xFFFFFFFFu;
            for (size_t k = 0; k < sources.size(); ++k)
                fill &= ~(0xFFu << shifts[k]);
            const size_t n = sources.size();
            const bool bgr =
                shifts[0] == 0 && shifts[1] == 8 && shifts[2] == 16 && (n == 3 || shifts[3] == 24);
            for (int y = 0; y < piece.height(); ++y) {
                // Texels are stored as 32-bit words, so the buffer and the pitch have to suit that
                // alignment.
                std::uint32_t* out = reinterpret_cast<std::uint32_t*>(dst0 + size_t(y) * size_t(pitch));
                const unsigned char* a = rows[0] + y * steps[0];
                const unsigned char* b = rows[1] + y * steps[1];
                const unsigned char* c = rows[2] + y * steps[2];
                const unsigned char* d = n == 4 ? rows[3] + y * steps[3] : nullptr;
                if (bgr && !d) {
                    // The texture layouts' own order: constant shifts let the loop vectorise.
                    for (int x = 0; x < w; ++x)
                        out[x] = 0xFF000000u | a[x] | std::uint32_t(b[x]) << 8 | std::uint32_t(c[x]) << 16;
                } else if (bgr) {
                    for (int x = 0; x < w; ++x)
                        out[x] = a[x] | std::uint32_t(b[x]) << 8 | std::uint32_t(c[x]) << 16 |
                                 std::uint32_t(d[x]) << 24;
                } else {
                    for (int x = 0; x < w; ++x) {
                        std::uint32_t v = fill | std::uint32_t(a[x]) << shifts[0] |
                                          std::uint32_t(b[x]) << shifts[1] | std::uint32_t(c[x]) << shifts[2];
                        if (d) v |= std::uint32_t(d[x]) << shifts[3];
                        out[x] = v;
                    }
                }
            }
        }
    }
    return true;
}

void cTextureGrid::sCacheEntry::TileWalk(int levelIndex, const RectT<int>& rect, unsigned char* buffer,
                                         int pitch)
{
    const PyramidLevel& level = pyramid->level(levelIndex);
    // Texels outside the level are not written, and an empty overlap writes nothing at all.
    const RectT<int> r = rect & level.bounds();
    if (r.isEmpty()) return;
    const int texel = textureLayout.pixelSize;
    for (int ty = r.top / kSide; ty * kSide < r.bottom; ++ty) {
        for (int tx = r.left / kSide; tx * kSide < r.right; ++tx) {
            const RectT<int> piece =
                RectT<int>(tx * kSide, ty * kSide, (tx + 1) * kSide, (ty + 1) * kSide) & r;
            for (int j = 0; j < textureLayout.count; ++j) {
                const int c = textureLayout.descriptors[j].channel;
                if (c == ChannelNone) continue;
                // Measured from rect, not from the clipped r, so a piece keeps its place in the
                // buffer. If rect starts 10 texels left of the level, the first piece goes to
                // column 10.
                unsigned char* dst = buffer + size_t(pitch) * size_t(piece.top - rect.top) +
                                     size_t(texel) * size_t(piece.left - rect.left) +
                                     size_t(textureLayout.offsets[j]);
                auto fillPiece = [&](unsigned char value) {
                    for (int y = 0; y < piece.height(); ++y)
                        for (int x = 0; x < piece.width(); ++x)
                            dst[size_t(y) * size_t(pitch) + size_t(x) * size_t(texel)] = value;
                };
                // Must precede the read below: a hidden channel still exists in the level, and its
                // real values would show.
                if (hiddenChannels && isColorChannel(c) && inputFormat.indexOf[c] < 0) {
                    fillPiece(0);
                    continue;
                }
                // A missing alpha reads as opaque. Other missing channels leave their bytes as the
                // buffer had them.
                if (!level.hasChannel(c)) {
                    if (c == ChannelAlpha) fillPiece(255);
                    continue;
                }
                const DataChannel* channel = level.channelReadOnly(piece, c);
                const int type = channel->type();
                const int tile = ty * channel->tilesAcross() + tx;
                DataChannel::TileReadOnly cursor(channel, tile);
                // A one-value tile is converted once and spread over the piece. If the type cannot
                // be inverted, the error is logged and the piece is filled with 0.
                if (cursor.isMonotone()) {
                    unsigned char value[8] = {};
                    cursor.getMonotoneValue(value);
                    unsigned char byte = 0;
                    if (IsCMYKInk(c)) {
                        if (!CopyInvertedToBytes(&byte, 1, value, 0, type))
                            qCritical("can't convert memory for src type: %d, dst type: %d\n", type, -1);
                    } else {
                        convertMemory(&byte, value, ChannelTypeUInt8, type, 1);
                    }
                    fillPiece(byte);
                    continue;
                }
                const int element = elementSize(type);
                const unsigned char* src =
                    cursor.data() +
                    size_t(element) * size_t((piece.top % kSide) * kSide + piece.left % kSide);
                if (IsCMYKInk(c)) {
                    bool ok = true;
                    // The type is the same for the whole tile, so a failure shows at the first
                    // sample and ends both loops with one message.
                    for (int y = 0; y < piece.height() && ok; ++y)
                        for (int x = 0; x < piece.width() && ok; ++x)
                            ok = CopyInvertedToBytes(
                                dst + size_t(y) * size_t(pitch) + size_t(x) * size_t(texel), 0,
                                src + size_t(element) * size_t(y * kSide + x), 0, type);
                    if (!ok) qCritical("can't convert memory for src type: %d, dst type: %d\n", type, -1);
                } else {
                    convertMemory2D(dst, src, ChannelTypeUInt8, type, piece.width(), piece.height(), texel,
                                    element, pitch, element * kSide);
                }
            }
        }
    }
}

void cTextureGrid::sCacheEntry::SourcePartialDirty(int v)
{
    // Several grids can share the entry and report the same change; the second report ends here.
    if (v == version) return;
    version = v;
    // The other modes read the pixels from the pyramid on each call, so they have no converted
    // pixels to invalidate.
    if (mode != 1) return;
    for (const RectT<int>& changed : pyramid->pendingRegion().rects) {
        int l = changed.left, t = changed.top, r = changed.right, b = changed.bottom;
        for (CMM_CachePyramidLevel& level : levels) {
            // Clipping applies to this level's region; the unclipped rectangle is what gets halved
            // for the next level.
            const RectT<int> clipped = RectT<int>(l, t, r, b) & level.plane.bounds();
            if (!clipped.isEmpty()) level.invalid.Include(clipped);
            // Halves the area for the next level and widens it outwards to multiples of 64. A
            // change in columns 300 to 301 marks 128 to 192 on level 1 and 64 to 128 on level 2.
            const int nl = (l / 2) & ~63, nt = (t / 2) & ~63;
            const int nr = ((r + 1) / 2 + 63) & ~63, nb = ((b + 1) / 2 + 63) & ~63;
            l = nl, t = nt, r = nr, b = nb;
        }
    }
}

} // namespace GPU
} // namespace Qorva
