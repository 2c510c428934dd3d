// The registration table of the format classes: which groups the build
// enables, and one object of each format class of them in the manager's
// order.
#include "formats/manager/FormatRegistry.h"

#include "formats/bmp/FileFormatBMP.h"
#include "formats/hdr/FileFormatHDR.h"
#include "formats/jpeg/FileFormatJpeg.h"
#include "formats/png/FileFormatPNG.h"
#include "formats/psd/FileFormatPSB.h"
#include "formats/psd/FileFormatPSD.h"
#include "formats/qorva/FileFormatQorva.h"
#include "formats/rawfronts/FileFormatCr2.h"
#include "formats/rawfronts/FileFormatCrw.h"
#include "formats/rawfronts/FileFormatDng.h"
#include "formats/rawfronts/RawFormats.h"
#include "formats/tiff/FileFormatTiff.h"

#include <iterator>

namespace Qorva {
namespace Document {
namespace FileFormat {

bool enabledQorva()
{
    return false;
}
bool enabledPSD()
{
    return false;
}
bool enabledImages()
{
    return true;
}
bool enabledHDR()
{
    return false;
}

namespace {

enum Group
{
    GroupQorva,
    GroupPSD,
    GroupRaw,
    GroupImages,
    GroupHDR,
};

// Registration order: the manager lists the formats so, and an extension that
// several formats claim goes to the first.
const struct
{
    Group group;
    eFileType type;
} kRegistry[] = {
    {GroupQorva, FileTypeQorva}, {GroupPSD, FileTypePSD},    {GroupPSD, FileTypePSB},
    {GroupRaw, FileTypeCRW},     {GroupRaw, FileTypeCR2},    {GroupRaw, FileTypeRW2},
    {GroupRaw, FileTypeORF},     {GroupRaw, FileTypeNEF},    {GroupRaw, FileTypeARW},
    {GroupRaw, FileTypeSRW},     {GroupRaw, FileTypePEF},    {GroupRaw, FileTypeRAF},
    {GroupRaw, FileTypeDNG},     {GroupRaw, FileTypeKDC},    {GroupRaw, FileTypeMOS},
    {GroupImages, FileTypePNG},  {GroupImages, FileTypeBMP}, {GroupImages, FileTypeJPEG},
    {GroupImages, FileTypeTIFF}, {GroupHDR, FileTypeHDR},
};
// Every type has its row; that each row's type has its case in createFormat,
// and makes a format of that type, is the registry test's to check.
static_assert(std::size(kRegistry) == kFileTypeCount, "one registry row for each eFileType");

FileFormatBase* createFormat(eFileType type)
{
    switch (type) {
    case FileTypeQorva:
        return new FileFormatQorva;
    case FileTypeJPEG:
        return new FileFormatJpeg;
    case FileTypePNG:
        return new FileFormatPNG;
    case FileTypeBMP:
        return new FileFormatBMP;
    case FileTypeHDR:
        return new FileFormatHDR;
    case FileTypeTIFF:
        return new FileFormatTiff;
    case FileTypeCRW:
        return new FileFormatCRW;
    case FileTypeCR2:
        return new FileFormatCr2;
    case FileTypeRW2:
        return new FileFormatRw2;
    case FileTypeORF:
        return new FileFormatOrf;
    case FileTypeNEF:
        return new FileFormatNef;
    case FileTypeARW:
        return new FileFormatArw;
    case FileTypeSRW:
        return new FileFormatSRW;
    case FileTypePEF:
        return new FileFormatPef;
    case FileTypeRAF:
        return new FileFormatRaf;
    case FileTypeDNG:
        return new FileFormatDng;
    case FileTypeKDC:
        return new FileFormatKdc;
    case FileTypeMOS:
        return new FileFormatMos;
    case FileTypePSD:
        return new FileFormatPSD;
    case FileTypePSB:
        return new FileFormatPSB;
    default:
        return nullptr;
    }
}

} // namespace

std::vector<FileFormatBase*> CreateRegisteredFormats(bool qorva, bool psd, bool raw, bool images, bool hdr)
{
    const bool enabled[] = {qorva, psd, raw, images, hdr};
    std::vector<FileFormatBase*> formats;
    formats.reserve(20);
    try {
        for (const auto& entry : kRegistry) {
            if (!enabled[entry.group]) continue;
            if (FileFormatBase* format = createFormat(entry.type)) formats.push_back(format);
        }
    } catch (...) {
        for (FileFormatBase* format : formats)
            delete format;
        throw;
    }
    return formats;
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
