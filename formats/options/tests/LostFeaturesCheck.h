// What a format says a save of a plane with its metadata loses: once as its
// collection of features answers it, and once more as its save options name
// it after a choice changed, for the dialog shows the options' word.
#pragma once

#include "color/planes/PixelPlane.h"
#include "formats/core/FileFormatBase.h"
#include "formats/core/FileFormatTypes.h"

#include <gtest/gtest.h>

namespace Qorva {
namespace Document {
namespace FileFormat {

template <class Format, class Options>
void ExpectLostBySaving(const DataStorage::PixelPlane& plane, const FileFormatBase::MetaDataPtr& metadata,
                        int expected)
{
    Format format;
    BaseCapsFlags features;
    LostFeaturesFlags lost;
    format.CollectFeatures(plane, FileFormatBase::ProfilePtr(), metadata, features, lost);
    EXPECT_EQ(int(lost), expected);
    // The options name the same when a choice changes.
    Options options(&format, DataStorage::ColorSpaceRGB, DataStorage::ChannelTypeUInt8, features, lost,
                    false);
    options.OptionsToLostFeatures();
    EXPECT_EQ(int(options.LostFeatures()), expected);
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
