// One Radiance RGBE file being read or written: the text header into the
// metadata tree, the resolution line and its orientation, the scanline codec,
// float planes with an automatic level correction, and the writer.
#pragma once

#include "color/cmm/CIE.h"
#include "document/metadata/NodeTree.h"
#include "formats/core/FlatFileStruct.h"
#include "pixels/processing/BaseDataProcessing.h"

#include <QByteArray>

namespace Qorva {
namespace Document {
namespace FileFormat {

template <typename T> struct RGBEstruct
{
    T red;
    T green;
    T blue;
    T exponent;
};

// Decodes one RGBE pixel into three floats: (m + 0.5) * 2^(e - 136), zeros
// for exponent 0.
void DecodeRGBE(const RGBEstruct<quint8>& pixel, float out[3]);
// Encodes three floats as RGBE; four zero bytes when the largest is 1e-32 or
// less, mantissa 0 for channels of 0 or below.
RGBEstruct<quint8> EncodeRGBE(float red, float green, float blue);

// Maps each float sample s to ((s - low) / range clamped to 0..1)^power.
template <int Type> class HdrCorrection : public DataStorage::BaseDataProcessing
{
public:
    HdrCorrection(float lowLevel, float rangeWidth, float exponent)
        : low(lowLevel), range(rangeWidth), power(exponent)
    {
    }
    int ArgumentType(int index) const override;
    void Do(void* dst, const void* s1, const SizeT<int>& size, int tileIndex) const override;

    float low;
    float range;
    float power;
};

// Big-endian stream over the file's device (not owned); one read or one
// write, one thread.
class HdrFileStruct : public FlatFileStruct
{
public:
    explicit HdrFileStruct(QIODevice* device);

    QByteArray ReadLine();
    void ReadFileHeader(PContainerNode root);
    // False when the line does not parse; a count past 32767 throws "The
    // picture is too large to open!".
    bool ReadResolutionString();
    void SetCodec();
    // Whether the bytes after the resolution line can hold the declared
    // scanlines in the coding they start with; checked before any plane of
    // the declared size is made.
    bool DataCanHold();
    void SetProfile(ProfilePtr& profile) const;
    bool ReadScanline(quint8* row, unsigned length);
    void ReadImage(PixelPlane& plane, ProgressData* progress);
    void ReadScaledImage(PixelPlane& plane, unsigned divisor, ProgressData* progress);
    void ReadImage(PixelPlane& image, PixelPlane& preview, unsigned size, ProgressData* progress);
    static void Correction(PixelPlane& plane, float low, float mid, float high);
    void WriteHeader(int planeWidth, int planeHeight);
    void WriteImage(const PixelPlane& plane, ProgressData* progress);
    // The step of the preview read and of thumbnails: 8, halved while both
    // sides would stay below the size, at most three times.
    unsigned StepFor(unsigned size) const;

    using BaseReadWrite::SetCodec;

    int width = 0;
    int height = 0;
    quint16 orientation = 1;
    double xResolution = 72.0;
    double yResolution = 72.0;
    int resolutionUnit = 2;
    CMM::sCIExyYTriple primaries{{0.64f, 0.33f, 1.0f}, {0.29f, 0.60f, 1.0f}, {0.15f, 0.06f, 1.0f}};
    CMM::sCIExyY whitePoint{0.333f, 0.333f, 1.0f};
    // Set by the header when its PRIMARIES line is not a colour space; the
    // standard primaries above stay.
    bool primariesIgnored = false;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
