// The development state and steps of one camera raw image. For now it holds the
// two geometric steps that image readers share: turning a plane upright by its
// EXIF/TIFF orientation code and stretching a plane of non-square pixels.
#pragma once

namespace Qorva {

namespace DataStorage {
class DataChannel;
class PixelPlane;
} // namespace DataStorage

namespace Document {
namespace FileFormat {

// The camera raw engine will grow the sensor description in this same class.
// Both steps build a new plane and swap it into the caller's plane, so an
// allocation failure leaves the caller's plane as it was.
class CameraSensor
{
public:
    // Turns or mirrors the plane as orientation code 2 to 8 says (5 to 8
    // exchange width and height); 1 returns at once without touching the plane;
    // any other code gives an unchanged copy. Every channel alike, profile kept.
    static void Rotate(DataStorage::PixelPlane& plane, unsigned short orientation);
    // Resizes to (width * horizontal + 0.5, height * vertical + 0.5), truncated,
    // bicubic for the colour channels and Alpha; higher ids (Mask, Selection,
    // Extra, user channels) are kept at the new size but left 0.
    static void AdjustToScale(DataStorage::PixelPlane& plane, float horizontal, float vertical);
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
