// Qt images and cursors made from the pixel store and from resources: the
// quick 32-bit reduction that averages four samples per pixel and its sized
// forms, the picture of one channel in one colour, thumbnails of a channel
// or a plane (or of an area around one), the conversion of an sRGB image into a profile, and cursors
// from image resources.
#pragma once

#include "pixels/base/Geometry.h"
#include "pixels/base/SmartPtr.h"

class QColor;
class QCursor;
class QImage;

namespace Qorva {
namespace CMM {
class cProfile;
}

namespace DataStorage {

class DataChannel;
class PixelPlane;

// A width x height image (a side below 1 counts as 1) in which each pixel is
// the byte-wise mean, rounded down in two stages, of four source samples at a
// quarter and three quarters of its footprint. Images other than RGB32 and
// ARGB32 are converted to one of them first; a null image gives a null image.
QImage CheatScaled(const QImage& image, int width, int height);
// The same with the aspect kept, to the given width or height.
QImage CheatScaled_ToWidth(const QImage& image, int width);
QImage CheatScaled_ToHeight(const QImage& image, int height);
// The image itself when its longer side already equals size, else reduced
// (or enlarged) so that its longer side does.
QImage CheatScaled_FitToSize(const QImage& image, int size);

// An RGB32 picture of the channel: each colour byte is the colour's component
// scaled by the sample, alpha 255. A missing or empty channel gives a null
// image. The flag takes no part.
void DataChannel2QImage(QImage& out, const DataChannel* channel, const QColor& colour, bool flag);

// Thumbnails whose longer side is at most size (never enlarged): strong
// reductions point-sample to twice the target size and average 2 x 2 blocks.
// A size below 1 gives a null image. The plane form converts the plane's
// colour into sRGB; it returns false when that conversion fails and then
// leaves out unchanged. The channel form always returns true.
bool ThumbnailToQImage(QImage& out, const DataChannel* channel, const QColor& colour, int size);
bool ThumbnailToQImage(QImage& out, const PixelPlane& plane, int size);

// The thumbnails that the forms above make of a copy of the area (in the
// channel's or plane's coordinates; the area's elements outside it read 0),
// made without that copy: for a layer shown on a large canvas. The channel
// form is told where the area's elements may differ (busy, in the channel's
// coordinates); outside busy they must all hold one value. The plane form
// takes the plane's bounds for that. Only the picture's part that busy
// reaches is drawn from the source and reduced, the rest takes the one
// value's colour, so a small layer costs little more than its own pixels.
bool ThumbnailToQImage(QImage& out, const DataChannel* channel, const RectT<int>& area,
                       const RectT<int>& busy, const QColor& colour, int size);
bool ThumbnailToQImage(QImage& out, const PixelPlane& plane, const RectT<int>& area, int size);

// Converts the image's pixels, taken as sRGB, into the profile, row by row in
// place; images other than RGB32 and ARGB32 are converted to one of them first.
void ConvertQImage_sRGBtoProfile(QImage& image, const SmartPtr<CMM::cProfile>& profile);

// The cursor of the image resource ":/cursors/<name>", else
// ":/cursors/Resources/<name>", with the hot spot (-1, -1: the image's
// centre); the arrow cursor, after a critical message, when neither exists.
// Makes pixmaps: GUI thread only.
QCursor LoadResourceCursor(const char* name, int hotX, int hotY);

} // namespace DataStorage
} // namespace Qorva
