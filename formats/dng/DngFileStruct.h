// The reading structure of one DNG file: the tag set turned into the sensor
// description, the strip and tile cursor over the row codecs, the raw plane
// (full size and reduced for previews), the camera's opcode lists, the
// linearisation to float and the quantisation back to sensor levels.
#pragma once

#include "formats/core/FileFormatTypes.h"
#include "formats/raw/CameraSensor.h"
#include "formats/tiff/TiffFileStruct.h"
#include "pixels/base/Geometry.h"
#include "pixels/core/ChannelSet.h"

#include <QByteArray>

#include <boost/shared_ptr.hpp>

#include <cstddef>
#include <cstdint>
#include <list>
#include <vector>

class QIODevice;

namespace Qorva {
namespace DataStorage {
class PixelPlane;
class ProgressData;
} // namespace DataStorage

namespace Document {
namespace FileFormat {

// A vector whose reads outside its entries answer T(): the black offsets of
// rows and columns that the file's lists do not reach are 0.
template <class T> class SafeVector
{
public:
    T operator[](long long i) const
    {
        return i >= 0 && static_cast<unsigned long long>(i) < m_values.size() ? m_values[std::size_t(i)]
                                                                              : T();
    }
    std::size_t size() const { return m_values.size(); }
    bool empty() const { return m_values.empty(); }
    void push_back(const T& value) { m_values.push_back(value); }
    void clear() { m_values.clear(); }
    std::vector<T>& values() { return m_values; }
    const std::vector<T>& values() const { return m_values; }

private:
    std::vector<T> m_values;
};

// N interleaved samples of one pixel, in ascending channel id order.
template <int N, class T> struct PIXEL
{
    T v[N];
};

// The colour functors: which colour position of the plane's pixel receives
// sample `sample` of the sensor pixel at (row, column) of the active area.
// The CFA kinds read a table of at least 36 bytes.
struct SensorColor
{
    const unsigned char* table;
    unsigned operator()(unsigned row, unsigned column, unsigned char) const
    {
        return table[(row & 7u) * 2u + (column & 1u)];
    }
};

// The staggered 45-degree layout, 4 rows of 4.
struct SensorColor2
{
    const unsigned char* table;
    unsigned operator()(unsigned row, unsigned column, unsigned char) const
    {
        return table[(row & 3u) * 4u + (column & 3u)];
    }
};

// The widened two-sample layout: a photosite's samples sit in two columns.
struct SensorColorEXR
{
    const unsigned char* table;
    unsigned operator()(unsigned row, unsigned column, unsigned char) const
    {
        return table[(row & 7u) * 2u + ((column >> 1) & 1u)];
    }
};

struct SensorColor6x6
{
    const unsigned char* table;
    unsigned operator()(unsigned row, unsigned column, unsigned char) const
    {
        return table[(row % 6u) * 6u + (column % 6u)];
    }
};

// Linear data: sample s fills colour position s.
struct SensorColor3
{
    const unsigned char* table;
    unsigned operator()(unsigned, unsigned, unsigned char sample) const { return sample; }
};

// Linear four-colour data: the file's second and third planes are cyan and
// magenta in the reverse of the channel order.
struct SensorColor4
{
    const unsigned char* table;
    unsigned operator()(unsigned, unsigned, unsigned char sample) const
    {
        static const int order[4] = {0, 2, 1, 3};
        return unsigned(order[sample & 3u]);
    }
};

// One opcode of a parsed opcode list; the base does nothing.
class OpcodeData
{
public:
    virtual ~OpcodeData();
    virtual void Apply(DataStorage::PixelPlane& plane, unsigned short white) const;
    // The sample steps Apply would spend on the plane; the base spends none.
    virtual double Work(const DataStorage::PixelPlane& plane) const;
};

struct Opcode
{
    boost::shared_ptr<OpcodeData> data;
};

using OpcodeList = std::list<Opcode>;

// A per-sample polynomial over a rectangle of selected planes, on a grid of
// rowPitch x colPitch counted from the rectangle's top-left corner.
class MapPolynomial : public OpcodeData
{
public:
    void Apply(DataStorage::PixelPlane& plane, unsigned short white) const override;
    double Work(const DataStorage::PixelPlane& plane) const override;

    // The highest degree the format allows.
    static constexpr unsigned MaxDegree = 8;

    RectT<long long> area;
    uint32_t firstPlane = 0;
    uint32_t planeCount = 0;
    uint32_t rowPitch = 0;
    uint32_t colPitch = 0;
    std::vector<double> coefficients;
    bool fourColors = false;
};

// Made for one load on one open device, which it does not own; one metadata
// pass, then one read of the raw data in file order.
class DngFileStruct : public TiffFileStruct, public CameraSensor
{
public:
    struct HSBModify
    {
        float hueShift;
        float satScale;
        float valScale;
    };

    // Throws FileFormatError "Can not create DngFileStruct!" for a null
    // device or a byte-order word other than "II" or "MM".
    explicit DngFileStruct(QIODevice* device);
    ~DngFileStruct() override;

    // The tag tree into root, then the sensor and segment fields. False
    // when the file holds no usable raw image; FileFormatError for an
    // unsupported compression or a size the raw guard refuses.
    bool ReadMetaData(PContainerNode root) override;
    static double IlluminantToTemperature(uint32_t code);

    // The row codec of the raw image's compression and depth. Throws
    // FileFormatError "Unsupported compression: %1" for a compression that
    // no codec here decodes and "Unsupported bit depth!" for samples that
    // the codec of the compression cannot unpack, rather than read them as
    // something else.
    void SetCodec();
    // The next count decoded samples, moving to the next strip or tile when
    // the current one is used up; false when the data or the segments end.
    bool ReadScanline(unsigned char* buffer, unsigned count);
    bool ReadScanline(unsigned short* buffer, unsigned count);

    // The active area as a 16-bit plane, each sample less its row and column
    // black offsets in the channel its functor names.
    template <class T, int N, class F>
    void ReadImage(DataStorage::PixelPlane& plane, DataStorage::ChannelSet channels,
                   DataStorage::ProgressData* progress);
    // The active area K times narrower and half as high, each pixel the
    // samples of a small sensor cell, without demosaicing.
    template <class T, int N, class F, int K>
    void ReadReducedImage(DataStorage::PixelPlane& plane, DataStorage::ChannelSet channels,
                          DataStorage::ProgressData* progress);

    // Opcode lists: parsed from a tag's bytes (never throws), applied in order.
    OpcodeList CreateOpcodeList(const QByteArray& bytes) const;
    void ApplyOpcodeList(DataStorage::PixelPlane& plane, const OpcodeList& list) const;

    // The plane through linearizationTable into float.
    void Linearize(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);
    // The float plane back to levels of whiteLevel, clipped at the as-shot
    // neutral; estimates the neutral when the file gives no white.
    template <int N, class F, int K> void FindWhiteLevel(DataStorage::PixelPlane& plane);
    // The two steps and the second opcode list between them, in one pass
    // over the 16-bit plane when that list is empty.
    template <int N, class F, int K>
    void LinearLevels(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);
    // Linearisation and quantisation fused: each 16-bit sample becomes its
    // level in place through one table a colour, with the same levels,
    // histograms and estimate as the float plane would give. False, and
    // the plane untouched, when its colour channels are not N 16-bit
    // channels of its size.
    template <int N, class F, int K>
    bool QuantiseRaw(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);

    int activeWidth = 0;
    int activeHeight = 0;
    // A missing Compression tag means uncompressed.
    uint16_t compression = 1;
    int32_t segmentIndex = 0;
    int32_t rowsPerSegment = 0;
    int32_t rowsInSegment = 0;
    std::vector<uint32_t> segmentOffsets;
    // StripByteCounts or TileByteCounts; empty when the file gives none.
    std::vector<uint32_t> segmentByteCounts;
    uint32_t tileWidth = 0;
    uint32_t tileLength = 0;
    std::vector<float> linearizationTable;
    uint32_t dngVersion = 0;
    int32_t samplesPerPixel = 1;
    // BitsPerSample as stored (bitsPerSample is kept to 16) and SampleFormat.
    uint32_t storedBitsPerSample = 16;
    uint32_t sampleFormat = 1;
    bool noAsShotWhite = false;
    float defaultScaleH = 1.0f;
    float defaultScaleV = 1.0f;
    bool blackRepeatSingle = false;
    // The black level of each site of a BlackLevelRepeatDim pattern of
    // blackSiteRows x blackSiteColumns (the samples of a site adjacent);
    // empty when the file gives one level, or one a colour. The raw reads
    // turn it into blackLevels, the lowest level of each colour, and take
    // each site's excess over it off its samples.
    std::vector<unsigned short> blackSites;
    uint32_t blackSiteRows = 0;
    uint32_t blackSiteColumns = 0;
    SafeVector<short> blackLevelDeltaH;
    SafeVector<short> blackLevelDeltaV;
    OpcodeList opcodeList1;
    OpcodeList opcodeList2;
    OpcodeList opcodeList3;
    uint32_t hueSatHueDivisions = 0;
    uint32_t hueSatSatDivisions = 0;
    uint32_t hueSatValueDivisions = 1;
    uint32_t lookTableHueDivisions = 0;
    uint32_t lookTableSatDivisions = 0;
    uint32_t lookTableValueDivisions = 1;
    std::vector<HSBModify> hueSatMap;
    std::vector<HSBModify> hueSatMap1;
    std::vector<HSBModify> hueSatMap2;
    std::vector<HSBModify> lookTable;

    // The colour steps of a DNG camera profile, in place of the sensor's:
    // the white point with the hue/saturation maps mixed for it, and the
    // camera colours to linear RGB through ProPhoto RGB, where the mixed
    // map and the look table apply.
    void PreTransform();
    void Transform(DataStorage::PixelPlane& plane);

    // The raw plane at full size through the reader of the file's layout;
    // data deeper than 8 bits always goes through the 16-bit reader.
    void ReadRawImage(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);
    // Refuses ("Damaged file!") a declared size that the file's raw data
    // could never fill, before any plane of that size is made.
    void CheckDataPresent();
    // The most samples that the stored bytes of strip or tile `segment` can
    // decode to, in the densest form of the file's compression: its own
    // count of bytes (the rest of the file for a count of 0), none past the
    // end of the file; any number for a segment left out.
    double MostSegmentSamples(std::size_t segment) const;
    // Whether strip or tile `segment` is listed with offset 0 and byte count
    // 0, as a sparse file leaves out a segment of zeros: the data check
    // counts it as holding nothing, and where a read meets one all the same
    // it reads as zeros, never as the bytes at the start of the file.
    bool SegmentLeftOut(std::size_t segment) const;
    // Linearisation, the second opcode list and quantisation of a read plane,
    // in the form the layout needs.
    void Levels(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);
    // Linear data only: the per-colour black level removed with unit gains.
    void SubtractLinearBlack(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);

    // The summary of the developed image: scaled and oriented size.
    bool GetImageInfo(ImageInfoStruct& info);
    // The reduced development's size first, then the embedded previews.
    std::list<SizeT<int>> GetSizesOfImages(PContainerNode root);
    // An embedded preview whose longer side reaches size, else a reduced
    // development of the raw data; root as ReadMetaData filled it.
    bool LoadThumbnail(PContainerNode root, DataStorage::PixelPlane& plane, unsigned size,
                       DataStorage::ProgressData* progress);
    // The expected size of the developed image, scaled and oriented.
    SizeT<int> ScaledSize() const;

    // The channel set of the four-colour readers: green, cyan, magenta,
    // yellow and alpha.
    static DataStorage::ChannelSet FourColorChannels();

    // The most samples one tile may hold, and the most samples per pixel.
    static constexpr long long MaxTileSamples = 1LL << 26;
    static constexpr int MaxSamplesPerPixel = 4;
    // The most the default scale may enlarge the developed plane, in area:
    // non-square pixels are stretched about twice along one side.
    static constexpr double MaxScaleGrowth = 4.0;
    // The steps one opcode list may spend on each sample of the plane: four
    // polynomials of the highest degree over every channel, or a dozen of
    // that degree each on one colour.
    static constexpr double OpcodeStepsPerSample = 40.0;
    // The largest black-level repeat pattern taken, a side and in values.
    static constexpr uint32_t MaxBlackRepeat = 16;
    static constexpr int MaxBlackSites = int(MaxBlackRepeat * MaxBlackRepeat) * MaxSamplesPerPixel;

    // The white balance of a raw plane of N colours: the multipliers, each
    // scaled so that its colour's range above its black level fills the
    // white level, as the quantisation's clip at the neutral expects.
    void WhiteBalanceGains(float* gains, int n) const;

private:
    // The steps of ReadMetaData, in the order it takes them, and what the
    // raw IFD's tags leave for the later steps: whether a linearisation
    // table was taken, the black-level repeat pattern's size and its levels.
    struct sRawTags
    {
        bool haveTable = false;
        uint32_t repeatRows = 0;
        uint32_t repeatColumns = 0;
        std::vector<unsigned short> blackValues;
    };
    bool ReadIfd0Tags(const PContainerNode& ifd0);
    void ReadCameraTags(const PContainerNode& ifd0);
    bool ReadColorTags(const PContainerNode& ifd0);
    void ReadAsShotWhiteTags(const PContainerNode& ifd0);
    void ReadLensTags(const PContainerNode& ifd0);
    void ReadProfileMapTags(const PContainerNode& ifd0);
    bool FindRawIfd(const PContainerNode& ifd0, PContainerNode& raw) const;
    void ReadExifTags(const PContainerNode& exif);
    void ReadRawIfdTags(const PContainerNode& raw, sRawTags& tags);
    void ReadRawGeometryTags(const PContainerNode& raw);
    void ReadResolutionTags(const PContainerNode& raw);
    void ReadCompressionTag(const PContainerNode& raw);
    void ReadSampleTags(const PContainerNode& raw);
    void ReadLevelTags(const PContainerNode& raw, sRawTags& tags);
    void ReadCfaTags(const PContainerNode& raw);
    void ReadSegmentTags(const PContainerNode& raw);
    bool ReadLinearizationTable(const PContainerNode& raw);
    void ApplyDefaults(bool haveTable);
    void ApplyModelMargins();
    void ApplyTwoSampleLayout(const sRawTags& tags);
    void TakeBlackSites(const sRawTags& tags);
    void ApplyPixelAspect();
    void FinishGeometry();

    bool SeekSegment();
    // The CFA table, zero-padded to the largest form the functors read.
    std::vector<unsigned char> CfaTable() const;
    template <class T> bool ReadSegmentRow(T* buffer, unsigned count);
    // The quantisation's clip value of each of N colours.
    template <int N> void ClipValues(float* clip) const;
    // The neutral from the histograms, when the file gives no as-shot white.
    template <int N> void EstimateNeutral();

    // The site pattern against the layout's colours, for a reader with
    // functor F: sets blackLevels to each colour's lowest site level and
    // gives each site's excess over it, for rows and columns taken modulo
    // the returned period (rows x columns x samples; empty when there is
    // no site pattern).
    template <class F> std::vector<int> BlackSiteExcess(const F& colour, int n, int& rows, int& columns);

    std::vector<quint8> m_bytes;
    // Whether the segment SeekSegment went to last is left out.
    bool m_segmentLeftOut = false;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
