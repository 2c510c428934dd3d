// The layout check shared by the integer and the wide-sample tests: a page
// of every kind generated through the TIFF library with known samples,
// re-laid by tiffcp, must load in both forms to the planes that the
// converters give for those samples, and its preview must be point-sampled
// from the full plane.
#pragma once

#include "formats/tiff/TiffLayoutAccess.h"
#include "formats/tiff/tests/TiffTestSupport.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace TiffTest {

struct PageKind
{
    const char* name;
    int photometric;
    quint16 colours; // stored colour samples (1 for a palette index)
    bool alpha;
    std::vector<quint32> widths;
};

// A generator of raw samples: from a random number and the sample's
// position in the pixel, the number GeneratedPage stores.
using SampleSource = std::function<quint64(quint64 random, unsigned position)>;

inline bool SamePixels(const DataStorage::PixelPlane& a, const DataStorage::PixelPlane& b)
{
    if (a.width() != b.width() || a.height() != b.height() || a.colorChannelType() != b.colorChannelType())
        return false;
    switch (a.colorChannelType()) {
    case DataStorage::ChannelTypeUInt8:
        return Samples<quint8>(a) == Samples<quint8>(b);
    case DataStorage::ChannelTypeUInt16:
        return Samples<quint16>(a) == Samples<quint16>(b);
    default: {
        // Bit for bit, so that NaN equals NaN and -0 differs from +0.
        const std::vector<float> x = Samples<float>(a), y = Samples<float>(b);
        return x.size() == y.size() && std::memcmp(x.data(), y.data(), x.size() * sizeof(float)) == 0;
    }
    }
}

// Sample 0 of a buffer that holds only the given sample, stored as the
// library returns it.
template <class L> struct OneSample
{
    quint64 storage[4] = {};
    OneSample(quint64 sample, unsigned bits)
    {
        auto* b = reinterpret_cast<quint8*>(storage);
        if (bits % 8 == 0) {
            for (unsigned i = 0; i < bits / 8; ++i)
                b[i] = quint8(sample >> (8 * i));
        } else {
            for (unsigned bit = 0; bit < bits; ++bit)
                if ((sample >> (bits - 1 - bit)) & 1) b[bit / 8] |= quint8(0x80 >> (bit % 8));
        }
    }
    const typename L::SampleType* Row() const
    {
        return reinterpret_cast<const typename L::SampleType*>(storage);
    }
    template <typename T> T Value(unsigned position) const
    {
        return LoaderAccess<L>::template Value<T>(Row(), 0, position);
    }
    unsigned Code() const { return LoaderAccess<L>::Code(Row(), 0); }
};

template <typename T> T FullOf();
template <> inline quint8 FullOf<quint8>()
{
    return 255;
}
template <> inline quint16 FullOf<quint16>()
{
    return 65535;
}
template <> inline float FullOf<float>()
{
    return 1.0f;
}

template <typename T> T EntryOf(quint16 entry);
template <> inline quint8 EntryOf<quint8>(quint16 entry)
{
    return quint8(entry >> 8);
}
template <> inline quint16 EntryOf<quint16>(quint16 entry)
{
    return entry;
}
template <> inline float EntryOf<float>(quint16 entry)
{
    return float(entry) / 65535.0f;
}

inline unsigned ExpectedPreviewFactor(quint32 width, quint32 height, unsigned minSide)
{
    unsigned factor = 8;
    while (factor > 1 && width / factor < minSide && height / factor < minSide)
        factor /= 2;
    return factor;
}

// Bit for bit; a mismatch names its first differing element.
template <typename T> testing::AssertionResult SameValues(const std::vector<T>& a, const std::vector<T>& b)
{
    if (a.size() != b.size())
        return testing::AssertionFailure() << "sizes " << a.size() << " and " << b.size();
    for (size_t i = 0; i < a.size(); ++i)
        if (std::memcmp(&a[i], &b[i], sizeof(T)) != 0)
            return testing::AssertionFailure() << "element " << i << ": " << +a[i] << " against " << +b[i];
    return testing::AssertionSuccess();
}

// Generates every kind at every width (and `height` rows), makes the layout
// variants and loads each one in both forms; Plain, Inv and Lab are the converters the reading
// must pick for other, MinIsWhite and CIELab pages. Signed samples
// (SAMPLEFORMAT_INT) must load as the unsigned codes half the range above
// them, except a palette's and CIELab's, whose layouts say what they mean.
template <typename T, class Plain, class Inv, class Lab>
void CheckLayouts(quint16 bits, quint16 sampleFormat, const std::vector<PageKind>& kinds,
                  const std::vector<QStringList>& variants, SampleSource source = {}, quint32 height = 5)
{
    const quint64 mask = bits >= 64 ? ~quint64(0) : (quint64(1) << bits) - 1;
    const quint64 sign = sampleFormat == SAMPLEFORMAT_INT ? quint64(1) << (bits - 1) : 0;
    if (!source) source = [mask](quint64 random, unsigned) { return random & mask; };
    quint64 seed = 0x9E3779B97F4A7C15ull ^ bits;
    auto next = [&seed] {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return seed ^ (seed >> 29);
    };
    for (const PageKind& kind : kinds) {
        for (quint32 width : kind.widths) {
            const std::string what = std::string(kind.name) + ", " + std::to_string(bits) + " bits, width " +
                                     std::to_string(width);
            const bool palette = kind.photometric == PHOTOMETRIC_PALETTE;
            const quint16 spp = quint16(kind.colours + (kind.alpha ? 1 : 0));
            GeneratedPage page;
            PageSpec& spec = page.spec;
            spec.width = width;
            spec.height = height;
            spec.bits = bits;
            spec.samples = spp;
            spec.photometric = kind.photometric;
            spec.sampleFormat = sampleFormat;
            if (kind.alpha) spec.extraSamples = {EXTRASAMPLE_UNASSALPHA};
            if (palette) {
                const size_t entries = size_t(1) << std::min<unsigned>(bits, 16);
                for (size_t i = 0; i < entries; ++i) {
                    spec.red.push_back(quint16(i * 40503u + 17));
                    spec.green.push_back(quint16(i * 9973u + 0x1234));
                    spec.blue.push_back(quint16(~(i * 257u)));
                }
            }
            // The first pixel holds every sample's largest code, the second zeros.
            for (quint32 p = 0; p < width * height; ++p)
                for (unsigned s = 0; s < spp; ++s)
                    page.samples.push_back(p == 0   ? source(mask, s)
                                           : p == 1 ? source(0, s)
                                                    : source(next(), s));

            const unsigned outColours = palette ? 3 : kind.colours;
            const unsigned C = outColours + 1;
            std::vector<T> expected;
            for (quint32 p = 0; p < width * height; ++p) {
                const quint64* pixel = &page.samples[size_t(p) * spp];
                if (palette) {
                    const unsigned index = OneSample<Plain>(pixel[0], bits).Code();
                    const size_t last = spec.red.size() - 1;
                    expected.push_back(EntryOf<T>(spec.red[std::min<size_t>(index, last)]));
                    expected.push_back(EntryOf<T>(spec.green[std::min<size_t>(index, last)]));
                    expected.push_back(EntryOf<T>(spec.blue[std::min<size_t>(index, last)]));
                    expected.push_back(kind.alpha ? OneSample<Plain>(pixel[1], bits).template Value<T>(3)
                                                  : FullOf<T>());
                    continue;
                }
                for (unsigned c = 0; c < C; ++c) {
                    if (c == outColours && !kind.alpha) {
                        expected.push_back(FullOf<T>());
                    } else if (kind.photometric == PHOTOMETRIC_MINISWHITE) {
                        expected.push_back(OneSample<Inv>(pixel[c] ^ sign, bits).template Value<T>(c));
                    } else if (kind.photometric == PHOTOMETRIC_CIELAB) {
                        expected.push_back(OneSample<Lab>(pixel[c], bits).template Value<T>(c));
                    } else {
                        expected.push_back(OneSample<Plain>(pixel[c] ^ sign, bits).template Value<T>(c));
                    }
                }
            }

            // tiffcp separates 8-bit samples only, so separate planes are
            // generated as well and then re-laid like the contiguous page.
            std::vector<std::pair<std::string, QByteArray>> files;
            for (quint16 planar : {PLANARCONFIG_CONTIG, PLANARCONFIG_SEPARATE}) {
                if (planar == PLANARCONFIG_SEPARATE && spp == 1) continue;
                page.spec.planar = planar;
                const QByteArray base = GenerateTiff(page);
                const std::string prefix = planar == PLANARCONFIG_SEPARATE ? "separate " : "contiguous ";
                files.push_back({prefix + "generated", base});
                // Nor does it tile separate planes well: packed samples are
                // refused and 16-bit tiles come out scrambled (the library's
                // own tile reader disagrees with the strips it copied).
                std::vector<QStringList> usable;
                for (const QStringList& arguments : variants)
                    if (planar == PLANARCONFIG_CONTIG || !arguments.contains("-t"))
                        usable.push_back(arguments);
                const std::vector<QByteArray> laid = TiffcpVariants(base, usable);
                for (size_t v = 0; v < laid.size(); ++v)
                    files.push_back({prefix + usable[v].join(' ').toStdString(), laid[v]});
            }
            for (const auto& file : files) {
                const std::string& layout = file.first;
                DataStorage::PixelPlane one, full, preview;
                const QString oneError = ErrorOf([&] { ReadOne(file.second, one); });
                const QString twoError = ErrorOf([&] { ReadTwo(file.second, full, preview, 2); });
                ASSERT_EQ(oneError.toStdString(), "") << what << ", " << layout;
                ASSERT_EQ(twoError.toStdString(), "") << what << ", " << layout;
                ASSERT_EQ(full.width(), int(width)) << what << ", " << layout;
                ASSERT_EQ(full.pixelFormat(3).count, int(C)) << what << ", " << layout;
                EXPECT_TRUE(SameValues(Samples<T>(full), expected)) << what << ", " << layout << ": full";
                EXPECT_TRUE(SameValues(Samples<T>(one), expected)) << what << ", " << layout << ": one plane";

                const unsigned F = ExpectedPreviewFactor(width, height, 2);
                const unsigned pw = (width + F - 1) / F, ph = (height + F - 1) / F;
                ASSERT_EQ(preview.width(), int(pw)) << what << ", " << layout;
                ASSERT_EQ(preview.height(), int(ph)) << what << ", " << layout;
                const std::vector<T> p = Samples<T>(preview);
                std::vector<T> sampled;
                for (unsigned y = 0; y < ph; ++y)
                    for (unsigned x = 0; x < pw; ++x)
                        for (unsigned c = 0; c < C; ++c)
                            sampled.push_back(expected[(size_t(y * F) * width + x * F) * C + c]);
                EXPECT_TRUE(SameValues(p, sampled)) << what << ", " << layout << ": preview";
            }
        }
    }
}

} // namespace TiffTest
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
