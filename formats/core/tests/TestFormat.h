// A format for the framework's tests: every operation a test needs can be
// scripted through a callable, everything else answers like a format that
// does not know the file.
#pragma once

#include "formats/core/FileFormatBase.h"
#include "formats/core/FileSaveOptionsBase.h"

#include <functional>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace test {

// Stands in for a real format: tests set the public fields, and the overrides answer from them.
// Both load calls run planeWork inside Guarded, LoadPlane with the caller's progress and
// LoadMetaInfo with null. Saving and the creation of options are refused.
class ScriptedFormat : public FileFormatBase
{
public:
    // May stay empty, and loading then succeeds without touching its output arguments.
    std::function<void(ProgressData*)> planeWork;
    BaseCapsFlags caps = CapSave;
    // ChannelTypeInvalid means no substitution: TrueChannelType then returns the type it was asked
    // about.
    DataStorage::ChannelType trueType = DataStorage::ChannelTypeInvalid;
    eFileType fileType = FileTypePNG;

    int Priority() const override { return 0; }
    const char* Extension() const override { return "tst"; }
    const char* SupportedExtensions() const override { return "Test (*.tst)"; }
    bool CanLoadFile(QIODevice*) const override { return false; }
    BaseCapsFlags BaseCaps() const override { return caps; }
    DataStorage::ChannelType TrueChannelType(DataStorage::ChannelType type) const override
    {
        return trueType == DataStorage::ChannelTypeInvalid ? type : trueType;
    }
    eFileType FileFormatType() const override { return fileType; }
    bool LoadPlane(QIODevice*, PixelPlane&, ProfilePtr&, MetaDataPtr&, QImage*,
                   ProgressData* progress) const override
    {
        return Guarded("ScriptedFormat::LoadPlane", [&] {
            // Calling an empty std::function throws, and the guard would turn that into a failed
            // load.
            if (planeWork) planeWork(progress);
            return true;
        });
    }
    bool LoadMetaInfo(QIODevice*, MetaDataPtr&) const override
    {
        // The null name keeps a failure out of the log; the error text is still set.
        return Guarded(nullptr, [&] {
            // There is no progress to pass on here, so a callable that uses its argument unchecked
            // fits LoadPlane only.
            if (planeWork) planeWork(nullptr);
            return true;
        });
    }
    OptionsPtr CreateNativeSaveOptions(DataStorage::ColorSpace, DataStorage::ChannelType, const SizeT<int>&,
                                       BaseCapsFlags, LostFeaturesFlags) const override
    {
        return OptionsPtr();
    }
    OptionsPtr CreateSaveOptions(DataStorage::ColorSpace, DataStorage::ChannelType, const SizeT<int>&,
                                 BaseCapsFlags, LostFeaturesFlags) const override
    {
        return OptionsPtr();
    }
    bool Save(const OptionsPtr&, ProgressData*) const override { return false; }
};

} // namespace test
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
