// Camera colours to linear sRGB or ProPhoto RGB by one matrix per pixel;
// the results keep the sensor's scale for the tone curve.
#include "formats/core/RowBands.h"
#include "formats/raw/CameraSensor.h"
#include "formats/raw/OutputProcessors.h"

#include "color/planes/PixelPlane.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/store/DataChannel.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

using DataStorage::PixelPlane;
using DataStorage::ProgressData;
using Matrix = MatrixDynamic<double>;

namespace {

// The values are listed row by row, the order in which the matrix stores them; a list must not
// hold more than nine, as the copy runs to the end of the list.
Matrix constant3x3(std::initializer_list<double> values)
{
    Matrix m(3, 3);
    std::copy(values.begin(), values.end(), m.data);
    return m;
}

// Linear red, green and blue from XYZ relative to the D50 white: (0.9642, 1, 0.8251) comes out as
// 1 in each channel, within rounding.
const Matrix& xyzToSrgb()
{
    static const Matrix m = constant3x3({3.1338561, -1.6168667, -0.4906146, -0.9787684, 1.9161415, 0.033454,
                                         0.0719453, -0.2289914, 1.4052427});
    return m;
}

const Matrix& xyzToProPhoto()
{
    static const Matrix m =
        constant3x3({1.3459433, -0.2556075, -0.0511118, -0.5445989, 1.5081673, 0.0205351, 0, 0, 1.2118128});
    return m;
}

// The rows sum to the D50 white (0.96422, 1, 0.82521), so equal ProPhoto values stay neutral when
// xyzToSrgb follows.
const Matrix& proPhotoToXyz()
{
    static const Matrix m =
        constant3x3({0.7976749, 0.1351917, 0.0313534, 0.2880402, 0.7118741, 0.0000857, 0, 0, 0.82521});
    return m;
}

// Four camera colours from the YCbCr reading of a demosaiced RGB plane.
const Matrix& fourFromYcc()
{
    // The constructor takes columns before rows, so this is 4 rows by 3 columns. The rows give
    // green, cyan, magenta and yellow: the luminance plus or minus a quarter of each colour
    // difference. Y 1000, Cb 100, Cr 40 gives 965, 1015, 1035, 985.
    static const Matrix m = [] {
        Matrix t(3, 4);
        const double v[12] = {1, -0.25, -0.25, 1, 0.25, -0.25, 1, 0.25, 0.25, 1, -0.25, 0.25};
        std::copy(v, v + 12, t.data);
        return t;
    }();
    return m;
}

// The rows are Y, Cb and Cr, the differences centred on 0 without an offset. The last two rows sum
// to about 0, so a grey pixel has luminance only.
const Matrix& bt601()
{
    static const Matrix m =
        constant3x3({0.299, 0.587, 0.114, -0.16874, -0.33126, 0.5, 0.5, -0.41869, -0.081313});
    return m;
}

// The processors read tile data as unsigned short, so a missing channel or another sample type has
// to be ruled out before one is built.
bool hasUShortChannels(const PixelPlane& plane, std::initializer_list<int> ids)
{
    for (int id : ids) {
        const DataStorage::DataChannel* c = plane.channelReadOnly(id);
        if (!c || c->type() != DataStorage::ChannelTypeUInt16) return false;
    }
    return true;
}

void convertRgbInPlace(PixelPlane& plane, const Matrix& m, unsigned short clip, ProgressData* progress)
{
    if (!hasUShortChannels(plane,
                           {DataStorage::ChannelRed, DataStorage::ChannelGreen, DataStorage::ChannelBlue}))
        return;
    // Writable on this thread before the bands share the channels.
    for (int id : {DataStorage::ChannelRed, DataStorage::ChannelGreen, DataStorage::ChannelBlue})
        plane.channelReadWrite(id);
    const int width = plane.width();
    RowBands(plane.height()).run(progress, [&](int top, int bottom, const RowBands::RowsDone& done) {
        // Each band has its own processor, because a processor keeps the pointers of the tile it
        // is working on. Progress goes through done instead.
        ProcessingABC_RGB processor(plane, m, clip);
        processor.process(RectT<int>(0, top, width, bottom), nullptr);
        done(bottom - top);
    });
}

void convert(PixelPlane& plane, const Matrix& fixed, const Matrix& cameraToXyz, unsigned short clip,
             ProgressData* progress)
{
    // The number of filter colours picks the path: four are written to a new plane, three are
    // converted in place, and more than four leave the plane unchanged.
    const int k = plane.channelSet(DataStorage::ChannelFilterColor).count;
    if (k > 4) return;
    // The processors read a column per colour channel and write three rows:
    // any other shape is refused before the plane is touched.
    const Matrix m = fixed * cameraToXyz;
    if (m.columns != k || m.rows != 3) throw MatrixError("Matrix operator* error");
    if (k == 4) {
        if (!hasUShortChannels(plane, {DataStorage::ChannelGreen, DataStorage::ChannelCyan,
                                       DataStorage::ChannelMagenta, DataStorage::ChannelYellow}))
            return;
        PixelPlane rgb(
            DataStorage::ChannelSet::standardChannels(DataStorage::ColorSpaceRGB, /*withAlpha=*/true),
            DataStorage::ChannelTypeUInt16, plane.size());
        {
            ProcessingABCD_RGB processor(rgb, plane, m, clip);
            processor.process(plane.bounds(), progress);
        }
        // The processor holds cursors on both planes, so the block above ends it before the swap.
        plane.swap(rgb);
        return;
    }
    convertRgbInPlace(plane, m, clip, progress);
}

} // namespace

ProcessingABC_RGB::ProcessingABC_RGB(PixelPlane& plane, const Matrix& m, unsigned short clip_)
    : m_red(plane.channelReadWrite(DataStorage::ChannelRed)),
      m_green(plane.channelReadWrite(DataStorage::ChannelGreen)),
      m_blue(plane.channelReadWrite(DataStorage::ChannelBlue)), clip(clip_), m00(m.at(0, 0)), m01(m.at(0, 1)),
      m02(m.at(0, 2)), m10(m.at(1, 0)), m11(m.at(1, 1)), m12(m.at(1, 2)), m20(m.at(2, 0)), m21(m.at(2, 1)),
      m22(m.at(2, 2))
{
}

// The matrix columns must stand in the order green, cyan, magenta, yellow to meet their inputs.
ProcessingABCD_RGB::ProcessingABCD_RGB(PixelPlane& destination, const PixelPlane& source, const Matrix& m,
                                       unsigned short clip_)
    : m_green(source.channelReadOnly(DataStorage::ChannelGreen)),
      m_cyan(source.channelReadOnly(DataStorage::ChannelCyan)),
      m_magenta(source.channelReadOnly(DataStorage::ChannelMagenta)),
      m_yellow(source.channelReadOnly(DataStorage::ChannelYellow)),
      m_red(destination.channelWriteOnly(DataStorage::ChannelRed)),
      m_outGreen(destination.channelWriteOnly(DataStorage::ChannelGreen)),
      m_blue(destination.channelWriteOnly(DataStorage::ChannelBlue)), clip(clip_), m00(m.at(0, 0)),
      m01(m.at(0, 1)), m02(m.at(0, 2)), m03(m.at(0, 3)), m10(m.at(1, 0)), m11(m.at(1, 1)), m12(m.at(1, 2)),
      m13(m.at(1, 3)), m20(m.at(2, 0)), m21(m.at(2, 1)), m22(m.at(2, 2)), m23(m.at(2, 3))
{
}

void CameraSensor::ConvertToRGB(PixelPlane& plane, const Matrix& cameraToXyz, unsigned short clip,
                                ProgressData* progress)
{
    convert(plane, xyzToSrgb(), cameraToXyz, clip, progress);
}

void CameraSensor::ConvertToProPhotoRGB(PixelPlane& plane, const Matrix& cameraToXyz, unsigned short clip,
                                        ProgressData* progress)
{
    convert(plane, xyzToProPhoto(), cameraToXyz, clip, progress);
}

void CameraSensor::ConvertFromProPhotoRGB(PixelPlane& plane, unsigned short clip, ProgressData* progress)
{
    // Applied from right to left, ProPhoto to XYZ to sRGB. With clip at least 1000, (1000, 0, 0)
    // gives red 2034, while green and blue turn negative and saturate to 0.
    static const Matrix m = xyzToSrgb() * proPhotoToXyz();
    convertRgbInPlace(plane, m, clip, progress);
}

Matrix ReduceFourColors(const Matrix& cameraToXyz)
{
    // From right to left: RGB to YCbCr, to four colours, to XYZ. Three values restore the four
    // colours exactly only where green + magenta equals cyan + yellow.
    return cameraToXyz * fourFromYcc() * bt601();
}

void CameraSensor::Transform(PixelPlane& plane)
{
    // A plane already demosaiced to RGB has three colours, and convert would throw on a
    // four-column matrix. The fold replaces the member, so a later call finds three columns and
    // does not fold again.
    if (cameraToXyz.columns == 4 && plane.channelSet(DataStorage::ChannelFilterColor).count != 4)
        cameraToXyz = ReduceFourColors(cameraToXyz);
    ConvertToRGB(plane, cameraToXyz, whiteLevel, nullptr);
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
