// A format whose loads and saves do what a test tells them: yield given
// snapshots, fail with a given text, or run step by step until the stop flag
// is set. Its files begin with "SCRIPTED"; a save writes that signature and
// the payload.
#pragma once

#include "formats/core/FileFormatBase.h"
#include "formats/core/FileSaveOptionsBase.h"

#include <QByteArray>

#include <atomic>
#include <functional>

namespace MainPartsTest {

class ScriptedFormat : public Qorva::Document::FileFormat::FileFormatBase
{
public:
    using snapshots_t = Qorva::Document::snapshots_t;
    using BaseCapsFlags = Qorva::Document::FileFormat::BaseCapsFlags;
    using LostFeaturesFlags = Qorva::Document::FileFormat::LostFeaturesFlags;

    static const QByteArray Signature;

    // What a successful load appends; by default one snapshot of one raster layer.
    std::function<void(snapshots_t&)> yield;
    // Non-empty: the next load or save fails with this text half-way.
    QString failWith;
    // The next load or save counts steps until the stop flag is set, then
    // ends as the format code does ("Canceled by user").
    bool runUntilStopped = false;
    // Called on the worker when it has seen the stop flag.
    std::function<void()> whenStopped;
    // The bytes a save writes after the signature.
    QByteArray payload = "pixels";
    // Set once a scripted load or save has begun its steps.
    mutable std::atomic<bool> started{false};

    int Priority() const override { return 0; }
    const char* Extension() const override { return "scr"; }
    const char* SupportedExtensions() const override { return "Scripted (*.scr)"; }
    bool CanLoadFile(QIODevice* device) const override;
    BaseCapsFlags BaseCaps() const override { return Qorva::Document::FileFormat::CapSave; }
    Qorva::Document::FileFormat::eFileType FileFormatType() const override
    {
        return Qorva::Document::FileFormat::FileTypeBMP;
    }

    bool LoadData(QIODevice* device, snapshots_t& out, ProgressData* progress) const override;
    bool LoadPlane(QIODevice* device, PixelPlane& out, ProfilePtr& profile, MetaDataPtr& metadata,
                   QImage* thumbnail, ProgressData* progress) const override;
    bool LoadMetaInfo(QIODevice*, MetaDataPtr&) const override { return false; }
    OptionsPtr CreateNativeSaveOptions(Qorva::DataStorage::ColorSpace, Qorva::DataStorage::ChannelType,
                                       const Qorva::SizeT<int>&, BaseCapsFlags features,
                                       LostFeaturesFlags lost) const override;
    OptionsPtr CreateSaveOptions(Qorva::DataStorage::ColorSpace space, Qorva::DataStorage::ChannelType type,
                                 const Qorva::SizeT<int>& size, BaseCapsFlags features,
                                 LostFeaturesFlags lost) const override
    {
        return CreateNativeSaveOptions(space, type, size, features, lost);
    }
    // The options carry no plane to convert.
    void ConvertDataToCaps(const OptionsPtr&) const override {}
    bool Save(const OptionsPtr& options, ProgressData* progress) const override;

    // Options that write to the path through the manager's temporary file.
    OptionsPtr optionsFor(const QString& path) const;

private:
    // The scripted part of a load or save: a failure, a run until stopped, or nothing.
    void script(ProgressData* progress) const;
};

// One snapshot of one raster layer without pixels, named as given.
void appendRasterSnapshot(Qorva::Document::snapshots_t& out, const QString& name);

} // namespace MainPartsTest
