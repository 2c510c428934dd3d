// The camera raw format fronts that the manager registers in its raw group
// besides the Canon and DNG formats: Kodak KDC, read through the shared raw
// pipeline, and Leaf/Mamiya MOS, Panasonic RW2, Samsung SRW and Fujifilm RAF
// (its own header) likewise; and Nikon, Sony, Olympus and Pentax, known by
// extension only, which refuse every file.
#pragma once

#include "formats/rawfronts/FileFormatRaf.h"
#include "formats/rawfronts/KdcFileStruct.h"
#include "formats/rawfronts/MosFileStruct.h"
#include "formats/rawfronts/RawPipelineFront.h"
#include "formats/rawfronts/Rw2FileStruct.h"
#include "formats/rawfronts/SrwFileStruct.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

class FileFormatKdc : public RawPipelineFront<KdcFileStruct>
{
public:
    const char* Extension() const override { return "kdc"; }
    const char* SupportedExtensions() const override { return "Kodak raw format(*.kdc)"; }
    bool CanLoadFile(QIODevice* device) const override;
    BaseCapsFlags BaseCaps() const override { return BaseCapsFlags(); }
    eFileType FileFormatType() const override { return FileTypeKDC; }

protected:
    const char* FormatWord() const override { return "KDC"; }
    const char* LoadLogName() const override { return "FileFormatKdc::LoadPlane"; }
};

class FileFormatMos : public RawPipelineFront<MosFileStruct>
{
public:
    const char* Extension() const override { return "mos"; }
    const char* SupportedExtensions() const override { return "Mamiya RAW format(*.mos)"; }
    bool CanLoadFile(QIODevice* device) const override;
    BaseCapsFlags BaseCaps() const override { return CapMetadata; }
    eFileType FileFormatType() const override { return FileTypeMOS; }

protected:
    const char* FormatWord() const override { return "MOS"; }
    const char* LoadLogName() const override { return "FileFormatMos::LoadPlane"; }
    // The pattern is aligned to the visible origin before the lines are read.
    void ReadRaw(MosFileStruct& file, PixelPlane& plane, ProgressData* progress) const override
    {
        file.MovingMosaic();
        file.ReadImage(plane, progress);
    }
};

class FileFormatRw2 : public RawPipelineFront<Rw2FileStruct>
{
public:
    const char* Extension() const override { return "rw2"; }
    const char* SupportedExtensions() const override { return "Panasonic raw format(*.rw2 *.raw)"; }
    bool CanLoadFile(QIODevice* device) const override;
    BaseCapsFlags BaseCaps() const override { return CapMetadata; }
    eFileType FileFormatType() const override { return FileTypeRW2; }

protected:
    const char* FormatWord() const override { return "RW2"; }
    const char* LoadLogName() const override { return "FileFormatRw2::LoadPlane"; }
};

class FileFormatSRW : public RawPipelineFront<SrwFileStruct>
{
public:
    const char* Extension() const override { return "srw"; }
    const char* SupportedExtensions() const override { return "Samsung raw format(*.srw)"; }
    bool CanLoadFile(QIODevice* device) const override;
    BaseCapsFlags BaseCaps() const override { return BaseCapsFlags(); }
    eFileType FileFormatType() const override { return FileTypeSRW; }

protected:
    const char* FormatWord() const override { return "SRW"; }
    const char* LoadLogName() const override { return "FileFormatSRW::LoadPlane"; }
    // Compressed lines come in pairs that hold two image rows each.
    void ReadRaw(SrwFileStruct& file, PixelPlane& plane, ProgressData* progress) const override
    {
        if (file.compression == 32772)
            file.ReadImage2(plane, progress);
        else
            file.ReadImage(plane, progress);
    }
};

// A format known by extension whose files are not read at all: every
// operation refuses with "Bad File Format", so searches for other
// extensions go on; the manager ends a search for its own extensions.
class RefusingRawFront : public RawFormatFront
{
public:
    bool CanLoadFile(QIODevice* device) const override;
    bool LoadPlane(QIODevice* device, PixelPlane& plane, ProfilePtr& profile, MetaDataPtr& metadata,
                   QImage* image, ProgressData* progress) const override;
    bool LoadMetaInfo(QIODevice* device, MetaDataPtr& metadata) const override;
    bool GetImageInfo(QIODevice* device, ImageInfoStruct& info) const override;
    std::list<SizeT<int>> GetThumbnailSizes(QIODevice* device) const override;
    bool LoadThumbnail(QIODevice* device, QImage& image, unsigned size,
                       ProgressData* progress) const override;
};

class FileFormatNef : public RefusingRawFront
{
public:
    const char* Extension() const override { return "nef"; }
    const char* SupportedExtensions() const override { return "Nikon raw format(*.nef *.nrw)"; }
    BaseCapsFlags BaseCaps() const override { return CapMetadata; }
    eFileType FileFormatType() const override { return FileTypeNEF; }
};

class FileFormatArw : public RefusingRawFront
{
public:
    const char* Extension() const override { return "arw"; }
    const char* SupportedExtensions() const override { return "Sony raw format(*.arw)"; }
    BaseCapsFlags BaseCaps() const override { return CapMetadata; }
    eFileType FileFormatType() const override { return FileTypeARW; }
};

class FileFormatOrf : public RefusingRawFront
{
public:
    const char* Extension() const override { return "orf"; }
    const char* SupportedExtensions() const override { return "Olympus raw format(*.orf)"; }
    BaseCapsFlags BaseCaps() const override { return CapMetadata; }
    eFileType FileFormatType() const override { return FileTypeORF; }
};

class FileFormatPef : public RefusingRawFront
{
public:
    const char* Extension() const override { return "pef"; }
    const char* SupportedExtensions() const override { return "Pentax raw format(*.pef)"; }
    BaseCapsFlags BaseCaps() const override { return BaseCapsFlags(); }
    eFileType FileFormatType() const override { return FileTypePEF; }
};

// The text with which a search for a refused raw extension ends.
QString UnsupportedCameraRawText();

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
