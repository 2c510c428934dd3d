// The RAF structure's pixels: the codec of the stored lines, the five
// sensor-layout readers into a mosaic plane, and the previews (the embedded
// JPEG and its EXIF thumbnail).
#include "formats/rawfronts/RafFileStruct.h"

#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "formats/core/ProgressHelper.h"
#include "formats/jpeg/JpegFileStruct.h"
#include "formats/rawdecode/FujiCodec.h"
#include "formats/rawdecode/Packed12Bit.h"
#include "formats/rawdecode/Packed12BitR.h"
#include "formats/rawfronts/MosaicRows.h"

#include <QBuffer>

namespace Qorva {
namespace Document {
namespace FileFormat {

using DataStorage::PixelPlane;
using DataStorage::ProgressData;

namespace {

// The raw samples' byte order for the length of one read.
class RawOrder
{
public:
    // The order is read from the stream before it is replaced, and the destructor puts it back, so
    // an early return or an exception in a reader still leaves the stream as it was found.
    RawOrder(BaseReadWrite& stream, quint16 order) : m_stream(stream), m_kept(stream.ByteOrder())
    {
        m_stream.SetByteOrder(order);
    }
    ~RawOrder() { m_stream.SetByteOrder(m_kept); }
    RawOrder(const RawOrder&) = delete;
    RawOrder& operator=(const RawOrder&) = delete;

private:
    BaseReadWrite& m_stream;
    quint16 m_kept;
};

// The coarsest JPEG scale at which one side still reaches size.
unsigned scaleFor(unsigned width, unsigned height, unsigned size)
{
    // Three halvings at most take d from 8 to 1, so it cannot reach 0. A 1600 x 1200 picture asked
    // for 300 gives 200 x 150 at 8, then 400 x 300 at 4, and 4 is returned. A picture smaller than
    // size ends at 1, unscaled.
    unsigned d = 8;
    for (int i = 0; i < 3 && width / d < size && height / d < size; ++i)
        d /= 2;
    return d;
}

} // namespace

void RafFileStruct::SetCodec()
{
    using namespace Codecs;
    // The packed case is tested first and so wins when both conditions hold. When neither does, no
    // codec is set here and whatever was in place stays.
    if (packedTagPresent && bitsPerSample == 12) {
        if (packedFlag)
            TagsFileStruct::SetCodec(boost::shared_ptr<BaseCodec>(new Packed12BitR(this)));
        else
            TagsFileStruct::SetCodec(boost::shared_ptr<BaseCodec>(new Packed12Bit(this)));
    } else if (pairedRows && secondHeaderOffset != 0) {
        TagsFileStruct::SetCodec(boost::shared_ptr<BaseCodec>(new FujiCodec(this)));
    }
}

void RafFileStruct::LaterStripStarted()
{
    // This works as a reset because SetCodec builds a new codec object on each call instead of
    // reusing the old one.
    SetCodec();
}

// rowFill is called once and runs the whole row loop itself. It returns false when a margin cannot
// be read, which leaves out the black level estimate, and true otherwise, even if the rows ended
// early.
template <class RowFill>
void RafFileStruct::ReadFrame(PixelPlane& plane, ProgressData* progress, RowFill rowFill)
{
    const int width = int(visibleWidth);
    const int height = int(visibleHeight);
    MosaicRows rows(plane, *this, width, height, /*withAlpha=*/true);
    // Stays in force to the end of the function, so the estimate below also runs under the raw
    // samples' byte order.
    RawOrder order(*this, rawByteOrder);
    // The two-frame reader steps once per row in each frame: 1000 visible rows make 2000 steps.
    ProgressHelper helper(progress, exrLayout ? 2 * height : height);
    // Holds a full stored line, side margins included. The readers add cropLeft to their sample
    // index, and that sum has to stay below sensorWidth.
    std::vector<unsigned short> line(std::size_t(sensorWidth), 0);
    // Margin lines are read and dropped through the same call as visible ones, so the reading
    // position moves on line by line. A count of zero reads nothing and succeeds.
    const auto skip = [&](int count) {
        for (int i = 0; i < count; ++i)
            if (!ReadScanline(line.data(), unsigned(sensorWidth))) return false;
        return true;
    };
    if (rowFill(rows, line, skip, helper)) EstimateBlackLevels(*this, visibleWidth, visibleHeight);
}

void RafFileStruct::ReadImage(PixelPlane& plane, ProgressData* progress)
{
    ReadFrame(plane, progress,
              [&](MosaicRows& rows, std::vector<unsigned short>& line, auto skip, ProgressHelper& helper) {
                  if (!skip(cropTop)) return false;
                  for (int y = 0; y < int(visibleHeight); ++y) {
                      if (!ReadScanline(line.data(), unsigned(sensorWidth))) break;
                      // Eight rows of two codes, so cfaPattern must hold 16. Row 11 uses pattern
                      // row 3: code 6 for even columns, code 7 for odd ones.
                      const char* codes = cfaPattern.constData() + (y & 7) * 2;
                      for (int x = 0; x < int(visibleWidth); ++x)
                          rows.Put(x, codes[x & 1], line[std::size_t(cropLeft + x)]);
                      rows.Write(y);
                      helper.NextStep();
                  }
                  return true;
              });
}

void RafFileStruct::ReadFujiImage(PixelPlane& plane, ProgressData* progress)
{
    ReadFrame(plane, progress,
              [&](MosaicRows& rows, std::vector<unsigned short>& line, auto skip, ProgressHelper& helper) {
                  // cropTop counts stored lines here, not output rows: a margin of 4 covers the
                  // lines of two rows.
                  if (!skip(cropTop)) return false;
                  for (int y = 0; y < int(visibleHeight); ++y) {
                      // Four rows of four codes; row 6 starts at code 8.
                      const char* codes = cfaPattern.constData() + (y & 3) * 4;
                      // Line A gives the even columns, the line after it the odd ones.
                      if (!ReadScanline(line.data(), unsigned(sensorWidth))) break;
                      for (int x = 0; x < int(visibleWidth); x += 2)
                          rows.Put(x, codes[x & 3], line[std::size_t(cropLeft + x / 2)]);
                      // Leaving before Write means that a row with its first line alone is not
                      // written. With both lines, columns 6 and 7 both take sample cropLeft + 3,
                      // each from its own line.
                      if (!ReadScanline(line.data(), unsigned(sensorWidth))) break;
                      for (int x = 1; x < int(visibleWidth); x += 2)
                          rows.Put(x, codes[x & 3], line[std::size_t(cropLeft + (x - 1) / 2)]);
                      rows.Write(y);
                      helper.NextStep();
                  }
                  return true;
              });
}

void RafFileStruct::ReadFujiImage2(PixelPlane& plane, ProgressData* progress)
{
    ReadFrame(plane, progress,
              [&](MosaicRows& rows, std::vector<unsigned short>& line, auto skip, ProgressHelper& helper) {
                  if (!skip(cropTop)) return false;
                  for (int y = 0; y < int(visibleHeight); ++y) {
                      if (!ReadScanline(line.data(), unsigned(sensorWidth))) break;
                      // The same 4 x 4 pattern as in ReadFujiImage, but neighbouring columns are
                      // neighbouring samples of one line.
                      const char* codes = cfaPattern.constData() + (y & 3) * 4;
                      for (int x = 0; x < int(visibleWidth); ++x)
                          rows.Put(x, codes[x & 3], line[std::size_t(cropLeft + x)]);
                      rows.Write(y);
                      helper.NextStep();
                  }
                  return true;
              });
}

void RafFileStruct::ReadFujiImageEXR(PixelPlane& plane, ProgressData* progress)
{
    ReadFrame(plane, progress,
              [&](MosaicRows& rows, std::vector<unsigned short>& line, auto skip, ProgressHelper& helper) {
                  const int width = int(visibleWidth);
                  for (int frame = 0; frame < 2; ++frame) {
                      // Normally the first frame holds the odd columns.
                      const int first = packedFlag ? 1 - frame : frame;
                      // Each frame carries its own margins, so a pass consumes cropTop,
                      // visibleHeight and cropBottom lines. Their sum must equal the frame's line
                      // count, or the second pass starts on the wrong line.
                      if (!skip(cropTop)) return false;
                      for (int y = 0; y < int(visibleHeight); ++y) {
                          // Data that ends early keeps what was read, as the other
                          // readers do; the estimate still follows.
                          if (!ReadScanline(line.data(), unsigned(sensorWidth))) return true;
                          // The other frame's columns of this row survive.
                          rows.Load(y);
                          // The pattern is indexed by column pair, so both frames give a pair the
                          // same colour. Columns 4 and 5 both use code 0 of the row and sample
                          // cropLeft + 2, one from each frame; columns 6 and 7 use code 1 and
                          // sample cropLeft + 3.
                          const char* codes = cfaPattern.constData() + (y & 7) * 2;
                          for (int x = first; x < width; x += 2)
                              rows.Put(x, codes[(x / 2) & 1], line[std::size_t(cropLeft + (x - first) / 2)]);
                          rows.Write(y);
                          helper.NextStep();
                      }
                      // On to the end of the frame, so that the next pass starts at the
                      // second one.
                      if (!skip(cropBottom)) return false;
                  }
                  return true;
              });
}

void RafFileStruct::ReadFujiImage6x6(PixelPlane& plane, ProgressData* progress)
{
    ReadFrame(plane, progress,
              [&](MosaicRows& rows, std::vector<unsigned short>& line, auto skip, ProgressHelper& helper) {
                  if (!skip(cropTop)) return false;
                  for (int y = 0; y < int(visibleHeight); ++y) {
                      if (!ReadScanline(line.data(), unsigned(sensorWidth))) break;
                      // Needs 36 codes. Six is no power of two, hence the remainder in place of
                      // the masks used by the other readers: row 8 starts at code 12, and column 9
                      // takes the fourth code of its row.
                      const char* codes = cfaPattern.constData() + (y % 6) * 6;
                      for (int x = 0; x < int(visibleWidth); ++x)
                          rows.Put(x, codes[x % 6], line[std::size_t(cropLeft + x)]);
                      rows.Write(y);
                      helper.NextStep();
                  }
                  return true;
              });
}

std::list<SizeT<int>> RafFileStruct::GetSizesOfImages(PContainerNode root)
{
    // The JPEG is parsed in place, from jpegOffset of this same file, so the header's offsets must
    // have been read first. A JPEG header that does not parse gives an empty list.
    JpegFileStruct jpeg(this, jpegOffset);
    if (jpeg.ReadHeader(false, false) != JPEG_HEADER_OK) return {};
    return jpeg.GetSizesOfImages(root);
}

bool RafFileStruct::LoadThumbnail(PContainerNode root, PixelPlane& plane, unsigned int size,
                                  ProgressData* progress)
{
    // The small EXIF thumbnail is tried first and the embedded JPEG second. The lookup is in root,
    // which must already hold the metadata.
    const PContainerNode ifd1 = root.FindContainer("TMP/IFD1");
    const PDataNode thumbnail = ifd1 ? ifd1.GetDataNode("JPEGInterchangeFormatArray") : PDataNode();
    if (!thumbnail->values.isEmpty()) {
        try {
            QByteArray bytes = thumbnail.GetValue(0).toByteArray();
            // QBuffer works on bytes without copying it, so bytes has to be declared first and
            // outlive both the buffer and the JPEG reader.
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::ReadOnly);
            JpegFileStruct jpeg(&buffer, false);
            // The longer side decides: a 160 x 120 thumbnail serves a size of 160, but for 256 the
            // code goes on to the embedded JPEG.
            if (jpeg.ReadHeader(true, false) == JPEG_HEADER_OK &&
                std::max(jpeg.Width(), jpeg.Height()) >= size) {
                jpeg.ReadScaledImage(plane, scaleFor(jpeg.Width(), jpeg.Height(), size), /*withAlpha=*/false,
                                     orientation, progress);
                return true;
            }
        } catch (...) {
            // The embedded JPEG stands in for a thumbnail that cannot be read.
        }
    }
    // Outside the try block, so an exception from here on reaches the caller, while an unreadable
    // header just returns false.
    JpegFileStruct jpeg(this, jpegOffset);
    if (jpeg.ReadHeader(true, false) != JPEG_HEADER_OK) return false;
    jpeg.ReadScaledImage(plane, scaleFor(jpeg.Width(), jpeg.Height(), size), /*withAlpha=*/false, orientation,
                         progress);
    return true;
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
