// One colour channel of a BMP bit-field pixel: its mask, the shift that puts
// the mask's top bit on bit 7, and the widening of its bits to a full byte.
#pragma once

#include <QtGlobal>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Codecs {

struct BitFieldChannel
{
    quint32 mask = 0;
    qint32 shift = -8;
    int bits = 0;

    static BitFieldChannel FromMask(quint32 mask)
    {
        BitFieldChannel c;
        c.mask = mask;
        if (mask) {
            int top = 31;
            while (!(mask & (quint32(1) << top)))
                --top;
            c.shift = top - 7;
            for (quint32 m = mask; m; m &= m - 1)
                ++c.bits;
        }
        return c;
    }

    quint8 Extract(quint32 pixel) const
    {
        if (!mask) return 0;
        const quint32 v = pixel & mask;
        quint32 b = (shift >= 0 ? v >> shift : v << -shift) & 0xFF;
        // Repeat the top bits downwards so that full scale becomes 255.
        switch (bits) {
        case 1:
            b |= b >> 1;
            b |= b >> 2;
            b |= b >> 4;
            break;
        case 2:
            b |= b >> 2;
            b |= b >> 4;
            break;
        case 3:
            b |= b >> 3;
            b |= b >> 6;
            break;
        case 4:
        case 5:
        case 6:
        case 7:
            b |= b >> bits;
            break;
        default:
            break;
        }
        return quint8(b & 0xFF);
    }
};

// The four channels of a bit-field pixel, written as one blue-first pixel with
// opaque alpha where the file has no alpha mask.
struct BitFieldPixel
{
    BitFieldChannel red, green, blue, alpha;

    void Store(quint32 pixel, quint8* out) const
    {
        out[0] = blue.Extract(pixel);
        out[1] = green.Extract(pixel);
        out[2] = red.Extract(pixel);
        out[3] = alpha.mask ? alpha.Extract(pixel) : 255;
    }
};

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
