// Image reading: the choice of the loader instance from a page's
// BitsPerSample, SampleFormat, photometric interpretation and colour space,
// the refusals, the turn upright afterwards, and the writer's choice.
#include "color/planes/PixelPlane.h"
#include "formats/raw/CameraSensor.h"
#include "formats/stream/FileFormatError.h"
#include "formats/tiff/TiffFileStruct.h"
#include "formats/tiff/TiffLayoutTable.h"

#include <tiffio.h>

namespace Qorva {
namespace Document {
namespace FileFormat {

using namespace DataStorage;

// Built on the first call and shared by every later one; the language runs a static local's
// initialiser once, even when several threads arrive together. Both readers and the writer index
// this table with the integer value of a layout enumerator, so the enumerators and the filled
// slots must agree. A slot can be null, and each caller tests for that before calling through it.
const TiffLayoutTable& LayoutTable()
{
    // Each group of instances adds its entries here.
    static const TiffLayoutTable table = [] {
        TiffLayoutTable filled;
        AddTiffLayoutEntries8(filled);
        AddTiffLayoutEntries16(filled);
        AddTiffLayoutEntriesWide(filled);
        return filled;
    }();
    return table;
}

namespace {

// Returns the error for the caller to throw, so each refusal shows as a throw where it happens.
// QT_TRANSLATE_NOOP only marks the literal for translation under the context FileFormat and leaves
// the text as it is.
FileFormatError UnsupportedColorSpace()
{
    return FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Unsupported color space!"));
}

// The plain layout comes before the inverse one; swapping them at a call would turn that depth's
// pages negative.
TiffLayout Pick(bool inverted, TiffLayout plain, TiffLayout inverse)
{
    return inverted ? inverse : plain;
}

// Both values come from one look at the directory, and the readers hand the space on to the loader
// that the layout selects.
struct PageLayout
{
    ColorSpace space;
    TiffLayout layout;
};

// The refusals and the layout of the current directory's page, in the order
// the reading checks them: old-style JPEG before anything else.
PageLayout ChoosePageLayout(TiffFileStruct& file)
{
    TIFF* tiff = file.Handle();
    quint16 compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
    // The translated text carries a %1 placeholder, so it is taken out as a message, filled with
    // the codec's name and wrapped in a new error.
    if (compression == COMPRESSION_OJPEG)
        throw FileFormatError(
            FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Unsupported compression: %1"))
                .Message()
                .arg(QStringLiteral("COMPRESSION_OJPEG")));
    const quint16 photometric = file.GetPhotometric();
    const ColorSpace space = file.GetColorSpace();
    if (space == ColorSpace(0)) throw UnsupportedColorSpace();
    // These starting values are also TIFF's defaults: a page with neither tag is read as unsigned
    // one-bit samples and ends at Bits1 or Bits1Inv.
    quint16 sampleFormat = SAMPLEFORMAT_UINT, bits = 1;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &sampleFormat);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);

    const bool inv = photometric == PHOTOMETRIC_MINISWHITE;
    // Takes precedence over inversion at 8 bits and at 16-bit integer, where a single Lab layout
    // serves either photometric.
    const bool lab = space == ColorSpaceLab;
    // Looked at only for 16, 24, 32 and 64 bits; the smaller depths and 10, 12 and 14 have one
    // integer pair each.
    const bool ieee = sampleFormat == SAMPLEFORMAT_IEEEFP;
    TiffLayout layout;
    switch (bits) {
    case 1:
        layout = Pick(inv, TiffLayout::Bits1, TiffLayout::Bits1Inv);
        break;
    case 2:
        layout = Pick(inv, TiffLayout::Bits2, TiffLayout::Bits2Inv);
        break;
    case 3:
        layout = Pick(inv, TiffLayout::Bits3, TiffLayout::Bits3Inv);
        break;
    case 4:
        layout = Pick(inv, TiffLayout::Bits4, TiffLayout::Bits4Inv);
        break;
    case 5:
        layout = Pick(inv, TiffLayout::Bits5, TiffLayout::Bits5Inv);
        break;
    case 6:
        layout = Pick(inv, TiffLayout::Bits6, TiffLayout::Bits6Inv);
        break;
    case 8:
        layout = lab ? TiffLayout::Bits8Lab : Pick(inv, TiffLayout::Bits8, TiffLayout::Bits8Inv);
        break;
    case 10:
        layout = Pick(inv, TiffLayout::Bits10, TiffLayout::Bits10Inv);
        break;
    case 12:
        layout = Pick(inv, TiffLayout::Bits12, TiffLayout::Bits12Inv);
        break;
    case 14:
        layout = Pick(inv, TiffLayout::Bits14, TiffLayout::Bits14Inv);
        break;
    case 16:
        // For example, 16-bit IEEE samples with min-is-white give Float16Inv, 16-bit integer Lab
        // gives Bits16Lab, and half-float Lab is refused.
        if (ieee) {
            if (lab) throw UnsupportedColorSpace();
            layout = Pick(inv, TiffLayout::Float16, TiffLayout::Float16Inv);
        } else {
            layout = lab ? TiffLayout::Bits16Lab : Pick(inv, TiffLayout::Bits16, TiffLayout::Bits16Inv);
        }
        break;
    case 24:
        layout = ieee ? Pick(inv, TiffLayout::Float24, TiffLayout::Float24Inv)
                      : Pick(inv, TiffLayout::Int24, TiffLayout::Int24Inv);
        break;
    case 32:
        layout = ieee ? Pick(inv, TiffLayout::Float32, TiffLayout::Float32Inv)
                      : Pick(inv, TiffLayout::Int32, TiffLayout::Int32Inv);
        break;
    case 64:
        layout = ieee ? Pick(inv, TiffLayout::Float64, TiffLayout::Float64Inv)
                      : Pick(inv, TiffLayout::Int64, TiffLayout::Int64Inv);
        break;
    // Depths without a case, such as 7 or 9, stop here, so layout is set whenever the switch is
    // left normally.
    default:
        throw UnsupportedColorSpace();
    }
    return {space, layout};
}

} // namespace

// The page is checked and its loader found before either plane is passed on, so a refusal here
// leaves both untouched. One loader call fills both planes, and both then get the same rotation so
// that they stay aligned.
void TiffFileStruct::ReadImage(PixelPlane& full, PixelPlane& preview, unsigned minSide,
                               ProgressData* progress)
{
    const PageLayout page = ChoosePageLayout(*this);
    quint16 orientation = ORIENTATION_TOPLEFT;
    TIFFGetFieldDefaulted(m_tiff, TIFFTAG_ORIENTATION, &orientation);
    const TiffLayoutTable::TwoPlane loader = LayoutTable().twoPlane[int(page.layout)];
    // Calling through a null member pointer is undefined, so an empty slot has to become an error
    // first.
    if (!loader) throw UnsupportedColorSpace();
    (this->*loader)(page.space, full, preview, minSide, progress);
    CameraSensor::Rotate(full, orientation);
    CameraSensor::Rotate(preview, orientation);
}

void TiffFileStruct::ReadScaledImage(PixelPlane& plane, unsigned step, unsigned defaultOrientation,
                                     ProgressData* progress)
{
    const PageLayout page = ChoosePageLayout(*this);
    quint16 orientation = quint16(defaultOrientation);
    quint16 tagged = 0;
    // Plain TIFFGetField reports whether the tag is present. The defaulted call would supply
    // top-left for an untagged page and hide the caller's default: with a default of 6, an
    // untagged page turns by 6, while a page tagged 1 stays at 1.
    if (TIFFGetField(m_tiff, TIFFTAG_ORIENTATION, &tagged)) orientation = tagged;
    const TiffLayoutTable::OnePlane loader = LayoutTable().onePlane[int(page.layout)];
    if (!loader) throw UnsupportedColorSpace();
    (this->*loader)(page.space, plane, step, progress);
    CameraSensor::Rotate(plane, orientation);
}

// Goes through the one-plane loaders with a step of 1. Passing top-left gives an untagged page the
// same orientation as the two-plane overload does.
void TiffFileStruct::ReadImage(PixelPlane& plane, ProgressData* progress)
{
    ReadScaledImage(plane, 1, ORIENTATION_TOPLEFT, progress);
}

// The layout follows the plane's own channel type and colour space, not tags already set in the
// file. Lab has separate writers for 8 and 16 bits, while float planes share one whatever their
// space.
void TiffFileStruct::WriteImageData(const PixelPlane& plane, bool alpha, ImageDivision division,
                                    quint16 planar, unsigned rowsPerStrip, const SizeT<int>& tileSize,
                                    ProgressData* progress)
{
    const bool lab = plane.channelSet(ChannelFilterColor | ChannelFilterExtra).colorSpace() == ColorSpaceLab;
    TiffLayoutTable::Writer writer = nullptr;
    switch (plane.colorChannelType()) {
    case ChannelTypeUInt8:
        writer = LayoutTable().writers[int(lab ? TiffWriterLayout::Bits8Lab : TiffWriterLayout::Bits8)];
        break;
    case ChannelTypeUInt16:
        writer = LayoutTable().writers[int(lab ? TiffWriterLayout::Bits16Lab : TiffWriterLayout::Bits16)];
        break;
    case ChannelTypeFloat:
        writer = LayoutTable().writers[int(TiffWriterLayout::Float32)];
        break;
    default:
        break;
    }
    // One test covers both a channel type without a case and an empty table slot, before any
    // writer runs.
    if (!writer) throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Unsupported bit depth!"));
    (this->*writer)(plane, alpha, division, planar, rowsPerStrip, tileSize, progress);
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
