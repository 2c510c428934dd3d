// A format base for the single-plane formats told apart by a fixed
// signature at the start of the file: the facts they differ in make a table,
// and the probe and the thumbnail sizes follow from it.
#pragma once

#include "formats/core/SaveOptionsFormat.h"

#include <QByteArray>
#include <QIODevice>

namespace Qorva {
namespace Document {
namespace FileFormat {

// What a single-plane format answers without reading a file.
struct FlatFormatFacts
{
    const char* extension;
    const char* supportedExtensions;
    BaseCapsFlags baseCaps;
    eFileType fileType;
    uint32_t maxImageDimension;
    // The bytes every file of the format starts with.
    const char* signature;
    int signatureSize;
    // Readers that seek refuse sequential devices in the probe.
    bool needsSeek;
};

// Holds only the facts; each derived format reads through its own file
// structure. The one thumbnail size a flat file offers is its image's own.
template <class Options> class FlatFileFormat : public SaveOptionsFormat<Options>
{
public:
    explicit FlatFileFormat(const FlatFormatFacts& facts) : m_facts(facts) {}

    int Priority() const override { return 0; }
    const char* Extension() const override { return m_facts.extension; }
    const char* SupportedExtensions() const override { return m_facts.supportedExtensions; }
    BaseCapsFlags BaseCaps() const override { return m_facts.baseCaps; }
    uint32_t MaxImageDimension() const override { return m_facts.maxImageDimension; }
    eFileType FileFormatType() const override { return m_facts.fileType; }

    bool CanLoadFile(QIODevice* device) const override
    {
        if (!this->OpenForReading(device, m_facts.needsSeek)) return false;
        device->seek(0);
        if (device->peek(m_facts.signatureSize) != QByteArray(m_facts.signature, m_facts.signatureSize)) {
            this->SetLastError(FileFormatBase::BadFileFormatText());
            return false;
        }
        return true;
    }

    std::list<SizeT<int>> GetThumbnailSizes(QIODevice* device) const override
    {
        ImageInfoStruct info;
        if (!this->GetImageInfo(device, info)) return {};
        return {SizeT<int>(info.width, info.height)};
    }

private:
    const FlatFormatFacts m_facts;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
