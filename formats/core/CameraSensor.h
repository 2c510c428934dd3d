// The development state and steps of one camera raw image: the sensor
// description a raw reader fills from its file, the colour data and
// white-balance multipliers of the colour model, the tone-curve state, and
// the steps that turn the sensor's samples into a finished 16-bit RGB plane.
// The geometric steps (Rotate, AdjustToScale, rotateChannel) are defined in
// this library, since the JPEG, TIFF and HDR readers share them; every other
// step is defined in formats_raw, which the raw readers link.
#pragma once

#include "pixels/matrix/MatrixDynamic.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>
#include <vector>

namespace Qorva {

namespace DataStorage {
class DataChannel;
class PixelPlane;
class ProgressData;
} // namespace DataStorage

namespace Document {
namespace FileFormat {

class PContainerNode;

template <class T> struct RGBstruct
{
    T red;
    T green;
    T blue;
};

// The pixel of a four-colour sensor, in ascending channel id order.
template <class T> struct GCMYstruct
{
    T green;
    T cyan;
    T magenta;
    T yellow;
};

template <class T> struct LabStruct
{
    T L;
    T a;
    T b;
};

// Inherited as the second base by every camera raw file structure, next to the
// reader it reads the file with; it lives and dies with that structure, which
// belongs to one load on one thread. Plain members, no virtual operations.
// Index k of multipliers, blackLevels and asShotNeutral is the k-th colour
// channel of the raw plane in ascending id order (red, green, blue, or green,
// cyan, magenta, yellow). The geometric steps build a new plane and swap it
// into the caller's plane, so an allocation failure leaves that plane as it was.
class CameraSensor
{
public:
    unsigned short orientation = 1;
    unsigned int bitsPerSample = 0;
    float multipliers[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    unsigned short colorTempAsShot = 0;
    short tintAsShot = 0;
    float exposureTime = 0;
    unsigned int iso = 0;
    float focalLength = 0;
    float apertureValue = 0;
    float fNumber = 0;
    unsigned int shutterCount = 0;
    int sensorWidth = 64;
    int sensorHeight = 64;
    int cropTop = 0;
    int cropLeft = 0;
    int cropRight = 0;
    int cropBottom = 0;
    QString model;
    QString make;
    unsigned int modelId = 0;
    bool fourColors = false;
    unsigned int colorCount = 0;
    bool demosaiced = false;
    bool cfa6x6 = false;
    bool exrLayout = false;
    double calibrationTemperature1 = 5000;
    double calibrationTemperature2 = 5000;
    double baselineExposure = 0;
    double gamma = 2.22;
    double shadows = 5.0;
    double shadowScale = 1.0;
    double exposureGain = 1.0;
    unsigned short whiteLevel = 0;
    // 0 scene-referred; anything else output-referred (no shadow lift, no default tone table).
    unsigned short colorimetricReference = 0;
    QByteArray cfaPattern;
    // 1 rectangular, 2 staggered (the 45-degree sensors), as the DNG CFALayout tag.
    int cfaLayout = 1;
    QList<float> lensInfo;
    // Daylight D55 until the file says otherwise.
    std::pair<double, double> whiteXY{0.3324, 0.3474};
    std::vector<std::vector<unsigned int>> histograms;
    std::vector<unsigned short> blackLevels;
    std::vector<double> asShotNeutral;
    // Built on the first SetToneCurve and reused after it.
    std::vector<unsigned short> toneCurve;
    MatrixDynamic<double> cameraToXyz;
    MatrixDynamic<double> colorMatrix1, colorMatrix2;
    MatrixDynamic<double> forwardMatrix1, forwardMatrix2;
    MatrixDynamic<double> cameraCalibration1, cameraCalibration2;
    MatrixDynamic<double> reductionMatrix1, reductionMatrix2;
    MatrixDynamic<double> analogBalance;
    // What the raw read met: rows (tiles, for tiled data) delivered whole,
    // and whether the image data ended, or could not be reached, before the
    // image did. A load refuses an image of no rows and warns of one cut short.
    long long rawRowsRead = 0;
    bool rawDataEnded = false;
    // An orientation tag's value as the steps take it: the codes 1 to 8,
    // anything else (0, 65535) as 1, so the summary and the load agree.
    static unsigned short ValidOrientation(long long code)
    {
        return code >= 1 && code <= 8 ? (unsigned short)code : 1;
    }
    // Counts one read of the raw data; gives whole back.
    bool NoteRawRead(bool whole)
    {
        if (whole)
            ++rawRowsRead;
        else
            rawDataEnded = true;
        return whole;
    }

    // Development steps, in the order a reader runs them.

    // Rotates cfaPattern cyclically so that it describes the first pixel of
    // the cropped image; every call shifts anew.
    void MovingMosaic();
    // White point, cameraToXyz, multipliers, colorTempAsShot and tintAsShot.
    void PreTransform();
    // Removes the black level and applies the gains of up to four colour
    // channels through one table per channel; alpha is not touched. Does
    // nothing for more than four colour channels or too few black levels.
    static void SetWhiteBalance(DataStorage::PixelPlane& plane,
                                const std::vector<unsigned short>& blackLevels, const float* multipliers,
                                DataStorage::ProgressData* progress);
    // The demosaics: each fills in the missing colours of a white-balanced raw
    // plane (own sample in the channel of its pattern colour) for one filter
    // layout, streaming the plane row by row as interleaved 16-bit RGB. Planes
    // too short or too narrow for a routine's window, and patterns shorter than
    // the table it reads, are left unchanged. A stop request raises
    // FileFormatError "Canceled by user" with the rows above demosaiced.
    // Bayer, 8 x 2 pattern.
    static void DeMosaic(DataStorage::PixelPlane& plane, const QByteArray& pattern,
                         DataStorage::ProgressData* progress);
    // Green, cyan, magenta and yellow in, a new RGB plane with alpha 0 and no
    // profile out; a stop request leaves the four-colour plane untouched.
    static void GCMYDeMosaic(DataStorage::PixelPlane& plane, const QByteArray& pattern,
                             DataStorage::ProgressData* progress);
    // The staggered 45-degree grid (odd columns half a row lower), 4 x 4 pattern.
    static void FujiDeMosaic(DataStorage::PixelPlane& plane, const QByteArray& pattern,
                             DataStorage::ProgressData* progress);
    // The staggered grid with same-colour pairs of columns, 8 x 2 pattern.
    static void FujiDeMosaicEXR(DataStorage::PixelPlane& plane, const QByteArray& pattern,
                                DataStorage::ProgressData* progress);
    // The 6 x 6 pattern; rows 5 to 0 are written first, then 6 downward.
    static void FujiDeMosaic6x6(DataStorage::PixelPlane& plane, const QByteArray& pattern,
                                DataStorage::ProgressData* progress);
    // Resamples a demosaiced staggered plane onto an upright grid about
    // 1/sqrt(2) as wide and sqrt(2) as high, RGB with alpha 0 and no profile;
    // a stop request leaves the plane as it was.
    static void Turn45(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);
    // Resizes to (width * horizontal + 0.5, height * vertical + 0.5), truncated,
    // bicubic for the colour channels and Alpha; higher ids (Mask, Selection,
    // Extra, user channels) are kept at the new size but left 0.
    static void AdjustToScale(DataStorage::PixelPlane& plane, float horizontal, float vertical);
    // Turns or mirrors the plane as orientation code 2 to 8 says (5 to 8
    // exchange width and height); 1 returns at once without touching the plane;
    // any other code gives an unchanged copy. Every channel alike, profile kept.
    static void Rotate(DataStorage::PixelPlane& plane, unsigned short orientation);
    // Camera colours to linear sRGB with cameraToXyz, inputs clipped at
    // whiteLevel; a 3 x 4 matrix meeting a three-channel plane is first
    // folded to 3 x 3 and kept so.
    void Transform(DataStorage::PixelPlane& plane);
    // Maps every colour sample through toneCurve onto 0 to 65535.
    void SetToneCurve(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);
    // (Re)builds toneCurve with whiteLevel + 1 entries.
    void BuildToneCurve();
    // Writes the as-shot parameters into "TMP" / "FILTER_Raw" of the container.
    void SetRawMetaData(PContainerNode container, bool withToneCurve) const;

    // The colour model.

    // The colour matrix (XYZ to camera) for the white, mixed from the two
    // calibrations by inverse temperature; fills the optional outputs alike.
    MatrixDynamic<double> FindXYZtoCamera(const std::pair<double, double>& white,
                                          MatrixDynamic<double>* forward = nullptr,
                                          MatrixDynamic<double>* reduction = nullptr,
                                          MatrixDynamic<double>* calibration = nullptr) const;
    void SetWhiteXY(const std::pair<double, double>& white);
    std::pair<double, double> NeutralToXY(const std::vector<double>& neutral) const;

    // Output colours: a camera-to-XYZ(D50) matrix applied per pixel, inputs
    // limited to clip, results rounded and saturated to 16 bits. The matrix
    // must have three rows and a column per colour channel of the plane.
    static void ConvertToRGB(DataStorage::PixelPlane& plane, const MatrixDynamic<double>& cameraToXyz,
                             unsigned short clip, DataStorage::ProgressData* progress);
    static void ConvertToProPhotoRGB(DataStorage::PixelPlane& plane, const MatrixDynamic<double>& cameraToXyz,
                                     unsigned short clip, DataStorage::ProgressData* progress);
    static void ConvertFromProPhotoRGB(DataStorage::PixelPlane& plane, unsigned short clip,
                                       DataStorage::ProgressData* progress);

    // Helpers shared by the readers.

    // File colour numbers to pattern codes: red 0, green 1, blue 2 (3 green too).
    static int CfaRgb(int code);
    // Cyan, magenta, yellow to planes 1, 2, 3; everything else to green, 0.
    static int CfaGcmy(int code);
    // The first bin from below, or from above down to bin 2, at which the
    // running count holds 1/256 of total; 0 for a total of 0.
    static unsigned int GetMinimum(const std::vector<unsigned int>& histogram, unsigned int total);
    static unsigned int GetMaximum(const std::vector<unsigned int>& histogram, unsigned int total);
    static void RGBtoLAB(LabStruct<float>& lab, const RGBstruct<unsigned short>& rgb);
    static void LABtoRGB(RGBstruct<unsigned short>& rgb, const LabStruct<float>& lab);
};

// Copies source into destination (already of the destination size, the same
// sample type) with V reversing the rows, H reversing the columns and T
// exchanging rows and columns; with T, V decides the destination column and H
// the destination row. Uniform channels and tiles are filled, not copied.
// Defined for unsigned char, unsigned short, float and double, the element
// types of the sample types -1 to -4; a channel of another element size is
// left untouched.
template <class Element>
void rotateChannel(bool V, bool H, bool T, const DataStorage::DataChannel& source,
                   DataStorage::DataChannel& destination);

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
