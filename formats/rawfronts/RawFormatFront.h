// What every camera raw format front shares: it reads only, so it refuses to
// save and offers no options, and it identifies its files by the probes here.
#pragma once

#include "formats/core/FileFormatBase.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

// Stateless apart from the base's last error.
class RawFormatFront : public FileFormatBase
{
public:
    int Priority() const override { return 0; }
    OptionsPtr CreateNativeSaveOptions(DataStorage::ColorSpace space, DataStorage::ChannelType type,
                                       const SizeT<int>& size, BaseCapsFlags features,
                                       LostFeaturesFlags lost) const override;
    OptionsPtr CreateSaveOptions(DataStorage::ColorSpace space, DataStorage::ChannelType type,
                                 const SizeT<int>& size, BaseCapsFlags features,
                                 LostFeaturesFlags lost) const override;
    bool Save(const OptionsPtr& options, ProgressData* progress) const override;

    // The probes' text for a device that cannot be opened.
    static QString CanNotOpenFileText();
    // A file of this format whose structure cannot be read.
    static QString DamagedFileText();

protected:
    // Opens a device that is not open and readable read-only; a failure sets
    // "Can not open file". A null device is false and leaves the last error.
    bool OpenForProbe(QIODevice* device) const;
    // The TIFF-container probe of KDC and SRW: IFD0's entry `nameTag` points
    // at a text that starts with `name` (compared byte for byte, no more
    // bytes than the name has) and the EXIF directory holds a MakerNote.
    bool ProbeTiffMaker(QIODevice* device, quint16 nameTag, const char* name) const;
    // The MOS probe: IFD0 holds tag 34310.
    bool ProbeTiffTag(QIODevice* device, quint16 tag) const;
    // The first bytes of the device equal one of the given signatures.
    bool ProbeSignature(QIODevice* device, const QByteArray& first, const QByteArray& second) const;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
