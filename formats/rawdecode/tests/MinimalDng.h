// A minimal DNG around one lossless JPEG strip, written with libtiff: what
// the raw library of the system needs to decode the strip as a camera image.
#pragma once

#include "formats/rawdecode/tests/RawEncoders.h"

#include <QString>

#include <tiffio.h>

namespace RawTest {

// A CFA image of components x width by height samples (the raw library takes
// nothing below 22 x 22 for a raw image), 16 bits per sample,
// compression 7, whose one strip is `stream`.
inline bool WriteDng(const QString& path, const LosslessJpegFrame& f, const QByteArray& stream)
{
    TIFF* tif = TIFFOpen(path.toLocal8Bit().constData(), "w");
    if (!tif) return false;
    const uint8_t version[4] = {1, 4, 0, 0};
    const uint16_t repeat[2] = {2, 2};
    const uint8_t pattern[4] = {0, 1, 1, 2};
    TIFFSetField(tif, TIFFTAG_SUBFILETYPE, 0);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(f.width * f.components));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(f.height));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 16);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, 7);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, 32803);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(f.height));
    TIFFSetField(tif, TIFFTAG_MAKE, "Larkfen");
    TIFFSetField(tif, TIFFTAG_MODEL, "Test");
    TIFFSetField(tif, TIFFTAG_UNIQUECAMERAMODEL, "Larkfen Test");
    TIFFSetField(tif, TIFFTAG_DNGVERSION, version);
    TIFFSetField(tif, TIFFTAG_CFAREPEATPATTERNDIM, repeat);
    TIFFSetField(tif, TIFFTAG_CFAPATTERN, 4, pattern);
    const tmsize_t written = TIFFWriteRawStrip(tif, 0, const_cast<char*>(stream.constData()), stream.size());
    TIFFClose(tif);
    return written == stream.size();
}

} // namespace RawTest
