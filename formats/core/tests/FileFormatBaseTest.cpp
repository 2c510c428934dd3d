// The format interface's defaults, its error convention, the progress helper
// as the cancellation point, and the layer counter.
#include "formats/core/FileFormatBase.h"
#include "formats/core/LayersCountVisitor.h"
#include "formats/core/ProgressHelper.h"
#include "formats/core/tests/TestFormat.h"
#include "formats/stream/FileFormatError.h"

#include "color/planes/PixelPlane.h"
#include "document/model/ArtisticLayer.h"
#include "document/model/DocumentData.h"
#include "document/model/LayerGroup.h"
#include "document/model/RasterLayer.h"
#include "pixels/core/ProgressData.h"
#include "pixels/store/DataChannel.h"
#include "pixels/testsupport/MessageCapture.h"

#include <QImage>
#include <QStringList>

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace {

using test::ScriptedFormat;

using Qorva::TestSupport::MessageCapture;

// Runs the format interface through ScriptedFormat, whose planeWork callable is executed inside a
// guarded block, so whatever it throws comes back as a false result and a text in LastError. The
// progress tests drive ProgressHelper directly on a ProgressData, and once from inside planeWork,
// where a raised stop flag leaves as an exception and ends in that same guard. The last test
// builds a small layer tree and lets the counting visitor walk it from the root.
TEST(FileFormatBaseTest, DefaultsOfAFormatThatOverridesNothingOptional)
{
    ScriptedFormat format;
    EXPECT_EQ(format.MaxImageDimension(), std::numeric_limits<uint32_t>::max());
    EXPECT_EQ(format.DemosaicMode(), 2);
    EXPECT_EQ(format.LoadingCapabilities(), LoadCapabilities());
    EXPECT_TRUE(format.LastError().isEmpty());

    EXPECT_EQ(format.TrueColorSpace(DataStorage::ColorSpaceCMYK), DataStorage::ColorSpaceCMYK);
    // ScriptedFormat does override this call, but while its trueType stays ChannelTypeInvalid it
    // hands the requested type back.
    EXPECT_EQ(format.TrueChannelType(DataStorage::ChannelTypeUInt16), DataStorage::ChannelTypeUInt16);
    const DataStorage::ChannelSet rgba =
        DataStorage::ChannelSet::standardChannels(DataStorage::ColorSpaceRGB, true);
    EXPECT_TRUE(format.TrueChannelSet(rgba) == rgba);

    ImageInfoStruct info;
    // An operation the format does not offer answers false or an empty list and leaves LastError
    // empty, so a caller can tell "not available" from "failed". The null device also shows that
    // these answers need no file.
    EXPECT_FALSE(format.GetImageInfo(nullptr, info));
    EXPECT_EQ(info.width, 0);
    EXPECT_TRUE(format.GetThumbnailSizes(nullptr).empty());
    SharedPtr<DataStorage::DataChannel> mask;
    EXPECT_FALSE(format.LoadMask(nullptr, mask));
    EXPECT_TRUE(format.LastError().isEmpty());

    // The search for a thumbnail goes on past a format without thumbnails.
    QImage thumbnail;
    // Unlike the calls above, this one leaves an error text behind along with its false.
    EXPECT_FALSE(format.LoadThumbnail(nullptr, thumbnail, 128, nullptr));
    EXPECT_EQ(format.LastError(), "Bad File Format");
}

TEST(FileFormatBaseTest, ErrorsOfTheGuardedBlock)
{
    struct Case
    {
        const char* name;
        // Has the signature of ScriptedFormat::planeWork, so a case can be assigned to it as it
        // is.
        std::function<void(DataStorage::ProgressData*)> work;
        QString error;
        // The whole message including its line end. The part before "()" is the name LoadPlane
        // passes to Guarded, and only a FileFormatError adds its own text at the end.
        QString logged;
    };
    const Case cases[] = {
        {"format error", [](DataStorage::ProgressData*) { throw FileFormatError("Damaged file!"); },
         "Damaged file!", "ScriptedFormat::LoadPlane() : exception caught Damaged file!\n"},
        {"foreign exception", [](DataStorage::ProgressData*) { throw std::runtime_error("boom"); },
         "Unknown exception", "ScriptedFormat::LoadPlane() : exception caught\n"},
        {"not an exception class", [](DataStorage::ProgressData*) { throw 7; }, "Unknown exception",
         "ScriptedFormat::LoadPlane() : exception caught\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedFormat format;
        // LoadPlane and LoadMetaInfo both run this callable, so one case serves both halves of the
        // loop body.
        format.planeWork = c.work;
        MessageCapture log;
        DataStorage::PixelPlane plane;
        FileFormatBase::ProfilePtr profile;
        FileFormatBase::MetaDataPtr metadata;
        EXPECT_FALSE(format.LoadPlane(nullptr, plane, profile, metadata, nullptr, nullptr));
        EXPECT_EQ(format.LastError(), c.error);
        // Comparing the whole list also shows that one failure logs exactly one message.
        EXPECT_EQ(log.critical(), QStringList{c.logged});

        // Operations other than loading and saving set the error but log nothing.
        log.clear();
        // LoadPlane has left the same text here. Without emptying it, the check after LoadMetaInfo
        // would pass even if that call set nothing.
        format.SetLastError(QString());
        // LoadMetaInfo gives Guarded a null name where LoadPlane gives a string, and that is the
        // difference between a silent failure and a logged one.
        EXPECT_FALSE(format.LoadMetaInfo(nullptr, metadata));
        EXPECT_EQ(format.LastError(), c.error);
        EXPECT_TRUE(log.critical().isEmpty());
    }
}

TEST(FileFormatBaseTest, LoadWarningsKeepEachTextOnceOnALineOfItsOwn)
{
    ScriptedFormat format;
    EXPECT_TRUE(format.LoadWarning().isEmpty());
    // An empty text must not leave an empty line or a stray separator behind.
    format.AddLoadWarning(QString());
    EXPECT_TRUE(format.LoadWarning().isEmpty());
    format.AddLoadWarning(FileFormatBase::IncompleteImageText());
    format.AddLoadWarning("The thumbnail could not be read.");
    // The repeat comes after a different text, so comparing with the last line alone would not
    // catch it. The result stays at two lines, in the order of first adding.
    format.AddLoadWarning(FileFormatBase::IncompleteImageText());
    EXPECT_EQ(format.LoadWarning(),
              FileFormatBase::IncompleteImageText() + QLatin1Char('\n') + "The thumbnail could not be read.");
    // A warning is no error: the load it belongs to succeeded.
    EXPECT_TRUE(format.LastError().isEmpty());
    format.ClearLoadWarning();
    EXPECT_TRUE(format.LoadWarning().isEmpty());
}

TEST(ProgressHelperTest, NullProgressDoesNothing)
{
    // Loaders are also called with a null progress, as LoadPlane is above, so code that counts
    // steps needs no null check of its own.
    ProgressHelper helper(nullptr, 10);
    EXPECT_NO_THROW(helper.NextStep());
}

TEST(ProgressHelperTest, CountsStepsInANestedRange)
{
    DataStorage::ProgressData progress;
    progress.setEstimate(4);
    {
        // The helper pushes the enclosing range on the isolation stack and sets its own estimate:
        // 4 becomes 2 here, and its destructor brings the 4 back.
        ProgressHelper helper(&progress, 2);
        EXPECT_EQ(progress.isolationStack.size(), 1);
        EXPECT_EQ(progress.estimate, 2);
        helper.NextStep();
        // In a range this short a step is not held back for a batch; the first one is visible at
        // once.
        EXPECT_EQ(progress.steps.load(), 1);
        helper.NextStep();
    }
    // Closing the range restores the enclosing estimate.
    EXPECT_TRUE(progress.isolationStack.isEmpty());
    EXPECT_EQ(progress.estimate, 4);
}

// A picture of millions of rows counts a step a row: the steps reach the
// progress object, whose every update takes its lock, a thousandth of the
// range at a time, and all of them by the range's end.
TEST(ProgressHelperTest, ManyStepsReachTheProgressObjectAThousandthAtATime)
{
    struct CountingProgress : DataStorage::ProgressData
    {
        int updates = 0;
        // Both ways of reporting are overridden, so updates counts calls however many steps each
        // carries, while forwarding to the base keeps the step total right.
        void incStep() override
        {
            ++updates;
            ProgressData::incStep();
        }
        void addStep(int n) override
        {
            ++updates;
            ProgressData::addStep(n);
        }
    } progress;
    const int steps = 1 << 20;
    ProgressHelper helper(&progress, steps);
    for (int i = 0; i < steps; ++i)
        helper.NextStep();
    // The helper is still alive here, so the total must have arrived with the last NextStep and
    // not with the closing of the range.
    EXPECT_EQ(progress.steps.load(), steps);
    // With 1 << 20 = 1048576 steps, 1024 updates mean at least 1024 steps in an update on average.
    EXPECT_LE(progress.updates, 1024);
}

TEST(ProgressHelperTest, StopFlagCancelsBeforeTheStepIsCounted)
{
    ScriptedFormat format;
    DataStorage::ProgressData progress;
    int reached = 0;
    format.planeWork = [&](DataStorage::ProgressData* p) {
        ProgressHelper helper(p, 10);
        helper.NextStep();
        // Taken after the first step and before the stop flag is raised, so it holds 1.
        reached = p->steps.load();
        p->stop = true;
        helper.NextStep();
        // Reached only if the second NextStep returned; the check for 1 below would then see -1.
        reached = -1;
    };
    MessageCapture log;
    DataStorage::PixelPlane plane;
    FileFormatBase::ProfilePtr profile;
    FileFormatBase::MetaDataPtr metadata;
    EXPECT_FALSE(format.LoadPlane(nullptr, plane, profile, metadata, nullptr, &progress));
    EXPECT_EQ(reached, 1);
    // The cancellation takes the path of a format error: thrown by the helper, caught by the guard
    // in LoadPlane, and its text stored as the last error.
    EXPECT_EQ(format.LastError(), "Canceled by user");
    EXPECT_TRUE(progress.isolationStack.isEmpty()) << "the range is closed while the exception unwinds";
}

TEST(LayersCountVisitorTest, CountsLayersButNotGroups)
{
    shared_ptr<DocumentData> doc(new DocumentData);
    // Returns the id the document gives the new layer, which is how the group becomes the parent
    // of later layers.
    auto add = [&](Layer* layer, unsigned parent) {
        shared_ptr<Layer> l(layer);
        return doc.data()->internalAddLayer(l, parent, 0, InsertBefore);
    };
    const unsigned group = add(new LayerGroup, 0);
    add(new RasterLayer, group);
    add(new RasterLayer, group);
    add(new RasterLayer, 0);
    add(new ArtisticLayer, group);

    LayersCountVisitor visitor;
    doc->root()->Accept(&visitor);
    // Three raster layers and the artistic one make 4, wherever they sit in the tree; the group is
    // passed through but not counted. The artistic layer counts in both totals.
    EXPECT_EQ(visitor.layers, 4);
    EXPECT_EQ(visitor.artisticLayers, 1);
}

} // namespace
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
