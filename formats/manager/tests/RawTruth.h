#pragma once

// A real photograph as the ideal a camera raw file made from it should
// develop to, and the measures the raw end-to-end tests take against it:
// the photograph's linear camera values, its mosaic, our development's PSNR
// and the reference raw developer's output on the same file.
#include "color/planes/PixelPlane.h"
#include "document/model/DocumentData.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

namespace RawTruth {

// The photograph in linear 12-bit camera values, row by row, RGB.
struct Truth
{
    int w = 0, h = 0;
    std::vector<unsigned short> rgb;
};

// An 8-bit photograph read through the TIFF library, linearised from sRGB;
// empty when the file does not read.
Truth linearPhotograph(const char* tiffPath);

// The photograph sampled through a colour filter: colour(y, x) is 0, 1 or 2.
std::vector<unsigned short> mosaicOf(const Truth& t, const std::function<int(int, int)>& colour);

std::vector<unsigned short> readRgb(const Qorva::DataStorage::PixelPlane& plane);
Qorva::DataStorage::PixelPlane planeOf(const std::vector<unsigned short>& rgb, int w, int h);

// Over the inside of the image, 8 pixels from every edge, on the 12-bit scale.
double psnr(const std::vector<unsigned short>& a, const std::vector<unsigned short>& b, int w, int h);

// The reference developer's demosaic in camera colours, brought back to the
// 12-bit scale of the file; empty when it does not read the file.
std::vector<unsigned short> reference(const QString& path, int quality, const Truth& t);

// The same from program ("dcraw", or "dcraw_emu" of the other reference
// library) in whatever size it develops the file to; empty when the program
// is missing or does not read the file.
Truth referenceImage(const QString& program, const QString& path, int quality);

bool writeFile(const QString& path, const QByteArray& bytes);
const Qorva::Document::RasterLayer* onlyRasterLayer(const Qorva::Document::snapshots_t& snapshots);

} // namespace RawTruth
