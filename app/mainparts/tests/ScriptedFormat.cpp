/*
 * Acts as a file format whose loading and saving follow a script held in its members. LoadData and
 * Save both pass through script(), which can fail with a given text, run until it is stopped or
 * simply return. A load then fills the snapshots through yield, or with a single raster layer if
 * none is set. Save writes the signature before the script and the payload after it, so a failure
 * or a stop falls in the middle of the file. The script's members have to be set before the
 * operation starts.
 */
#include "app/mainparts/tests/ScriptedFormat.h"

#include "document/model/DocumentData.h"
#include "document/model/LayerGroup.h"
#include "document/model/RasterLayer.h"
#include "formats/core/ProgressHelper.h"
#include "formats/stream/FileFormatError.h"
#include "pixels/core/ProgressData.h"

#include <QIODevice>
#include <QThread>

namespace MainPartsTest {

using namespace Qorva::Document;
using namespace Qorva::Document::FileFormat;

const QByteArray ScriptedFormat::Signature = "SCRIPTED";

bool ScriptedFormat::CanLoadFile(QIODevice* device) const
{
    // Peeking leaves the read position where it was, so the check can be repeated, as LoadData
    // does. Data shorter than the signature does not compare equal and is refused.
    return device->peek(Signature.size()) == Signature;
}

void ScriptedFormat::script(ProgressData* progress) const
{
    // A failure text takes precedence: with failWith set, runUntilStopped has no effect.
    if (!failWith.isEmpty()) throw FileFormatError(failWith);
    if (!runUntilStopped) return;
    ProgressHelper helper(progress, 1000000);
    // Set before the first step, so that a test watching from another thread knows the operation
    // is under way and can be stopped.
    started = true;
    try {
        // The loop has no exit of its own; it ends when NextStep throws. The sleep of a
        // millisecond keeps it from taking a whole processor while it waits.
        for (;;) {
            helper.NextStep();
            QThread::msleep(1);
        }
    } catch (const FileFormatError&) {
        // Runs before the exception is passed on, so the operation has not yet returned to its
        // caller at this point. The exception then goes on to Guarded like any other failure.
        if (whenStopped) whenStopped();
        throw;
    }
}

bool ScriptedFormat::LoadData(QIODevice* device, snapshots_t& out, ProgressData* progress) const
{
    return Guarded("ScriptedFormat::LoadData", [&] {
        if (!CanLoadFile(device)) throw FileFormatError(BadFileFormatText());
        script(progress);
        if (yield)
            yield(out);
        else
            appendRasterSnapshot(out, QString());
        return true;
    });
}

bool ScriptedFormat::LoadPlane(QIODevice*, PixelPlane&, ProfilePtr&, MetaDataPtr&, QImage*,
                               ProgressData*) const
{
    // Loading a single plane is not supported: the call leaves its outputs untouched and reports
    // the same text as for an unknown format.
    SetLastError(BadFileFormatText());
    return false;
}

FileFormatBase::OptionsPtr ScriptedFormat::CreateNativeSaveOptions(Qorva::DataStorage::ColorSpace,
                                                                   Qorva::DataStorage::ChannelType,
                                                                   const Qorva::SizeT<int>&,
                                                                   BaseCapsFlags features,
                                                                   LostFeaturesFlags lost) const
{
    return OptionsPtr(new FileSaveOptionsBase(this, features, lost));
}

FileFormatBase::OptionsPtr ScriptedFormat::optionsFor(const QString& path) const
{
    // Fixed choices of 8-bit RGB and an empty size are enough, since CreateNativeSaveOptions
    // ignores these three arguments.
    OptionsPtr options =
        CreateNativeSaveOptions(Qorva::DataStorage::ColorSpaceRGB, Qorva::DataStorage::ChannelTypeUInt8,
                                Qorva::SizeT<int>(), CapSave, LostFeaturesFlags());
    options->SetTargetPath(path);
    return options;
}

bool ScriptedFormat::Save(const OptionsPtr& options, ProgressData* progress) const
{
    return Guarded("ScriptedFormat::Save", [&] {
        // Half the file first, so that a failure leaves a partial temporary file.
        if (options->TargetDevice()->write(Signature) != Signature.size())
            throw FileFormatError("Write error!");
        script(progress);
        // A short write counts as a failure too. After a complete save the device holds the
        // signature followed by the payload, which CanLoadFile accepts when read from the start.
        if (options->TargetDevice()->write(payload) != payload.size()) throw FileFormatError("Write error!");
        return true;
    });
}

void appendRasterSnapshot(snapshots_t& out, const QString& name)
{
    shared_ptr<DocumentData> document(new DocumentData);
    shared_ptr<Layer> layer(new RasterLayer);
    document.data()->internalAddLayer(layer, 0, 0, InsertBefore);
    out.snapshots << SnapshotInfo(document, name);
}

} // namespace MainPartsTest
