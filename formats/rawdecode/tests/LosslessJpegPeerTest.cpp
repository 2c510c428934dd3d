// The lossless JPEG decoders against a real peer: each stream of the tests'
// encoder is written by libtiff as the one strip of a minimal DNG, and the
// raw library of the system decodes that file; its raw samples must equal
// what the strip and tile codecs give for the same stream, and the encoder's.
#include "formats/rawdecode/StripJpegCodec.h"
#include "formats/rawdecode/TileJpegCodec.h"
#include "formats/rawdecode/tests/DecodeHarness.h"
#include "formats/rawdecode/tests/MinimalDng.h"
#include "formats/rawdecode/tests/RawEncoders.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <libraw/libraw.h>

#include <random>

using namespace RawTest;
using Qorva::Document::FileFormat::Codecs::StripJpegCodec;
using Qorva::Document::FileFormat::Codecs::TileJpegCodec;

namespace {

// The raw samples of the file as the raw library unpacks them, row by row.
std::vector<quint16> PeerSamples(const QString& path, int width, int height)
{
    // Any failure returns an empty vector, which the caller sees as a sample count that differs
    // from the frame's.
    LibRaw raw;
    if (raw.open_file(path.toLocal8Bit().constData()) != LIBRAW_SUCCESS) return {};
    // unpack() leaves the samples as stored, without demosaicing; raw_image is null when the
    // library holds them in another layout, such as several colours per pixel.
    if (raw.unpack() != LIBRAW_SUCCESS || !raw.imgdata.rawdata.raw_image) return {};
    const auto& sizes = raw.imgdata.sizes;
    if (sizes.raw_width != width || sizes.raw_height != height) return {};
    std::vector<quint16> samples;
    for (int y = 0; y < height; ++y) {
        // raw_pitch is in bytes and may include padding after the row, so half of it is the step
        // in 16-bit samples, and only width samples are copied.
        const ushort* row = raw.imgdata.rawdata.raw_image + std::size_t(y) * (sizes.raw_pitch / 2);
        samples.insert(samples.end(), row, row + width);
    }
    return samples;
}

// Builds a frame of interleaved components that is the same on each run, since the seed fixes the
// generator's sequence.
LosslessJpegFrame Frame(int width, int height, int components, int precision, int predictor, int tables,
                        unsigned seed)
{
    LosslessJpegFrame f;
    f.width = width;
    f.height = height;
    f.components = components;
    f.precision = precision;
    f.predictor = predictor;
    f.tables = tables;
    std::mt19937 random(seed);
    const int top = (1 << precision) - 1;
    f.samples.resize(std::size_t(width) * std::size_t(height) * std::size_t(components));
    for (std::size_t i = 0; i < f.samples.size(); ++i) {
        // A ramp in steps of 53 with noise of -16 to 16. It wraps at top + 1, which gives large
        // differences too: at precision 8, i = 4 gives 212 and i = 5 gives 265 % 256 = 9. The
        // noise can leave the range at either end, hence the clamp.
        const int v = int((i * 53) % std::size_t(top + 1)) + int(random() % 33) - 16;
        f.samples[i] = quint16(std::clamp(v, 0, top));
    }
    return f;
}

} // namespace

// Width counts samples per component, so a row holds width * components samples.
struct PeerCase
{
    int width, height, components, precision, predictor, tables;
};

class LosslessPeer : public ::testing::TestWithParam<PeerCase>
{
};

TEST_P(LosslessPeer, RawLibraryAgreesWithStripAndTileCodecs)
{
    const PeerCase p = GetParam();
    const LosslessJpegFrame f = Frame(p.width, p.height, p.components, p.precision, p.predictor, p.tables,
                                      unsigned(p.predictor + 7 * p.precision));
    const QByteArray stream = f.Encode();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("frame.dng");
    ASSERT_TRUE(WriteDng(path, f, stream));

    const int rowLength = p.width * p.components;
    // The peer sees interleaved components as neighbouring samples of one wide row: 32 x 2
    // components is a raw width of 64.
    const std::vector<quint16> peer = PeerSamples(path, rowLength, p.height);
    ASSERT_EQ(peer.size(), f.samples.size()) << "the raw library did not unpack the file";
    EXPECT_EQ(peer, f.samples);

    // One codec serves all rows, because each call continues where the last one stopped. With
    // false, a difference of length 16 has no further bits in the stream.
    Decoding<StripJpegCodec> strip(stream, 0x4949, false);
    std::vector<quint16> stripped;
    for (int y = 0; y < p.height; ++y) {
        const auto row = strip.Row(quint32(rowLength));
        stripped.insert(stripped.end(), row.begin(), row.end());
    }
    EXPECT_EQ(stripped, peer);
    // The tile codec gives the whole frame in one call, from a fresh stream because the strip
    // codec has consumed its own.
    EXPECT_EQ(Decoding<TileJpegCodec>(stream, 0x4949, false).Row(quint32(rowLength * p.height)), peer);
}

INSTANTIATE_TEST_SUITE_P(Frames, LosslessPeer,
                         ::testing::Values(PeerCase{32, 24, 2, 14, 1, 1}, PeerCase{32, 23, 2, 12, 1, 2},
                                           PeerCase{64, 22, 1, 16, 1, 1}, PeerCase{16, 24, 4, 14, 1, 2},
                                           PeerCase{24, 24, 2, 14, 6, 1}, PeerCase{24, 22, 2, 10, 4, 2},
                                           PeerCase{23, 22, 1, 8, 7, 1}),
                         [](const auto& info) {
                             // Test names must be unique, and size is not part of them: two cases
                             // that differ only in width or height would clash.
                             const PeerCase& p = info.param;
                             return "C" + std::to_string(p.components) + "P" + std::to_string(p.precision) +
                                    "Predictor" + std::to_string(p.predictor) + "Tables" +
                                    std::to_string(p.tables);
                         });
