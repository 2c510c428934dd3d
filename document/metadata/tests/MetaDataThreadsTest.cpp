// Sections that document versions share are read from several threads at
// once (the save thread beside the window's): after any change, every const
// lookup leaves the section as it found it.
#include "document/metadata/MetaData.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace Qorva::Document;

namespace {

QByteArray Numbered(const char* prefix, int i)
{
    return prefix + QByteArray::number(i);
}

// "/TMP with a tool's and a filter's sections among 64 directories, /STD of
// 64 keys; a version deletes the tool's and the filter's sections and one
// key, as the undo history's purge does, and is published; two threads then
// read it 2,000 times each": every lookup answers what the version holds.
TEST(MetaDataThreads, TwoThreadsReadOneSharedSectionAfterADeletion)
{
    constexpr int kCount = 64;
    shared_ptr<MetaData> before(new MetaData);
    MetaData* tree = before.data();
    tree->rwGetSection("/TMP/TOOL_Crop").data()->SetValue("State", 1);
    for (int i = 0; i < kCount; ++i)
        tree->rwGetSection(Numbered("/TMP/IFD", i).constData()).data()->SetValue("N", i);
    tree->rwGetSection("/TMP/FILTER_Larkfen").data()->SetValue("PenMap", 2);
    MetaDataSection* std = tree->rwGetSection("/STD").data();
    for (int i = 0; i < kCount; ++i)
        std->SetValue(Numbered("Key", i).constData(), i);

    shared_ptr<MetaData> after = before;
    ASSERT_TRUE(after.data()->DeleteSection("/TMP/TOOL_Crop"));
    ASSERT_TRUE(after.data()->DeleteSection("/TMP/FILTER_Larkfen"));
    ASSERT_TRUE(after.data()->rwGetSection("/STD").data()->DeleteValue("Key0"));
    const shared_ptr<MetaData> published = after;

    std::atomic<int> waiting{2};
    auto read = [&published, &waiting](int& wrong) {
        const MetaDataSection::Ptr& root = published->GetSection("/");
        // Both start together, so that their first lookups meet.
        --waiting;
        while (waiting.load() > 0) {
        }
        for (int n = 0; n < 2000; ++n) {
            const int i = 1 + n % (kCount - 1);
            const MetaDataSection::Ptr& ifd = root->GetSection(Numbered("/TMP/IFD", i).constData());
            if (!ifd || ifd->GetValue("N").toInt() != i) ++wrong;
            if (root->IsExistSection("/TMP/TOOL_Crop") || root->IsExistSection("/TMP/FILTER_Larkfen"))
                ++wrong;
            const MetaDataSection::Ptr& std = root->GetSection("/STD");
            if (std->GetValue(Numbered("key", i).constData()).toInt() != i) ++wrong;
            if (std->IsExistValue("Key0")) ++wrong;
        }
    };
    int wrongFirst = 0, wrongSecond = 0;
    std::thread first(read, std::ref(wrongFirst));
    std::thread second(read, std::ref(wrongSecond));
    first.join();
    second.join();
    EXPECT_EQ(wrongFirst, 0);
    EXPECT_EQ(wrongSecond, 0);

    // The first version still holds what it held.
    EXPECT_TRUE(before->IsExistSection("/TMP/TOOL_Crop"));
    EXPECT_EQ(before->GetSection("/STD")->GetValue("Key0").toInt(), 0);
}

} // namespace
