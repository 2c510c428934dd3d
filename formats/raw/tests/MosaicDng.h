// An uncompressed CFA DNG of a mosaic, written through libtiff for the
// reference raw developer that the demosaic tests and benchmark run beside
// the engine; the engine itself never reads it here.
#pragma once

#include <QString>

#include <tiffio.h>

#include <cstdint>
#include <vector>

// An uncompressed CFA DNG of the mosaic, read only by the reference developer.
inline bool writeMosaicDng(const QString& path, int w, int h, const std::vector<unsigned short>& samples,
                           int rows, int cols, const std::vector<int>& codes, unsigned int whiteLevel)
{
    TIFF* tif = TIFFOpen(path.toLocal8Bit().constData(), "w");
    if (!tif) return false;
    TIFFSetField(tif, TIFFTAG_SUBFILETYPE, 0);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(w));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(h));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 16);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, 32803);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(h));
    const uint16_t dim[2] = {uint16_t(rows), uint16_t(cols)};
    TIFFSetField(tif, TIFFTAG_CFAREPEATPATTERNDIM, dim);
    std::vector<uint8_t> pattern(codes.begin(), codes.end());
    TIFFSetField(tif, TIFFTAG_CFAPATTERN, int(pattern.size()), pattern.data());
    const uint8_t version[4] = {1, 4, 0, 0};
    TIFFSetField(tif, TIFFTAG_DNGVERSION, version);
    TIFFSetField(tif, TIFFTAG_UNIQUECAMERAMODEL, "Larkfen mosaic");
    const uint8_t planes[3] = {0, 1, 2};
    TIFFSetField(tif, TIFFTAG_CFAPLANECOLOR, 3, planes);
    TIFFSetField(tif, TIFFTAG_CFALAYOUT, 1);
    const uint32_t white = whiteLevel;
    TIFFSetField(tif, TIFFTAG_WHITELEVEL, 1, &white);
    const float matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    TIFFSetField(tif, TIFFTAG_COLORMATRIX1, 9, matrix);
    const float neutral[3] = {1, 1, 1};
    TIFFSetField(tif, TIFFTAG_ASSHOTNEUTRAL, 3, neutral);
    bool ok = true;
    for (int y = 0; y < h && ok; ++y)
        ok = TIFFWriteScanline(tif, const_cast<unsigned short*>(&samples[std::size_t(y) * w]), uint32_t(y),
                               0) == 1;
    TIFFClose(tif);
    return ok;
}
