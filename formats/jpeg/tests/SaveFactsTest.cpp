// The EXIF values a save gives in the frame of the pixels it writes: a
// photograph the loading turned upright has its subject's place turned with
// it, and a quarter turn swaps the values given per axis.
#include "formats/jpeg/SaveFacts.h"

#include <gtest/gtest.h>

using namespace Qorva::Document;
using namespace Qorva::Document::FileFormat;

namespace {

shared_ptr<MetaData> Portrait(unsigned orientation, const QVariantList& location)
{
    shared_ptr<MetaData> metadata(new MetaData);
    metadata.data()->rwGetSection("/TMP/IFD0").data()->SetValue("Orientation", orientation);
    MetaDataSection* exif = metadata.data()->rwGetSection("/EXIF").data();
    exif->SetValue("SubjectArea", QVariantList{31, 7, 10, 6});
    exif->SetValue("SubjectLocation", location);
    exif->SetValue("FocalPlaneXResolution", 4000.0);
    exif->SetValue("FocalPlaneYResolution", 3000.0);
    exif->SetValue("PixelXDimension", 40);
    exif->SetValue("PixelYDimension", 30);
    return metadata;
}

// "A portrait phone photograph": stored 40 x 30, written upright.
TEST(SaveFacts, ExifPlacesAndAxesFollowTheTurnOfThePixels)
{
    const struct
    {
        unsigned orientation;
        QVariantList area;
        QVariantList location;
        double x, y;
        int width, height;
    } cases[] = {
        // A quarter clockwise: stored (x, y) stands at (29 - y, x).
        {6, {22, 31, 6, 10}, {25, 35}, 3000, 4000, 30, 40},
        // A quarter the other way: at (y, 39 - x).
        {8, {7, 8, 6, 10}, {4, 4}, 3000, 4000, 30, 40},
        {3, {8, 22, 10, 6}, {4, 25}, 4000, 3000, 40, 30},
        {2, {8, 7, 10, 6}, {4, 4}, 4000, 3000, 40, 30},
        {5, {7, 31, 6, 10}, {4, 35}, 3000, 4000, 30, 40},
        {7, {22, 8, 6, 10}, {25, 4}, 3000, 4000, 30, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.orientation);
        const shared_ptr<MetaData> source = Portrait(c.orientation, {35, 4});
        const shared_ptr<MetaData> saved = WithExifUpright(source, c.width, c.height);
        const MetaDataSection::Ptr& exif = saved->GetSection("/EXIF");
        EXPECT_EQ(exif->GetValue("SubjectArea").toList(), c.area);
        EXPECT_EQ(exif->GetValue("SubjectLocation").toList(), c.location);
        EXPECT_EQ(exif->GetValue("FocalPlaneXResolution").toDouble(), c.x);
        EXPECT_EQ(exif->GetValue("FocalPlaneYResolution").toDouble(), c.y);
        EXPECT_EQ(exif->GetValue("PixelXDimension").toInt(), c.width);
        EXPECT_EQ(exif->GetValue("PixelYDimension").toInt(), c.height);
        // The document keeps its own.
        EXPECT_EQ(source->GetSection("/EXIF")->GetValue("SubjectLocation").toList(), (QVariantList{35, 4}));
    }
    // Upright as stored: nothing moves.
    const shared_ptr<MetaData> upright = Portrait(1, {35, 4});
    EXPECT_EQ(WithExifUpright(upright, 40, 30).get(), upright.get());
    // A place outside the stored picture cannot be turned: it is left out.
    const shared_ptr<MetaData> outside = WithExifUpright(Portrait(6, {50, 4}), 30, 40);
    EXPECT_FALSE(outside->GetSection("/EXIF")->IsExistValue("SubjectLocation"));
    EXPECT_TRUE(outside->GetSection("/EXIF")->IsExistValue("SubjectArea"));
}

} // namespace
