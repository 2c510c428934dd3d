#include "document/metadata/MetaData.h"
#include "pixels/testsupport/MessageCapture.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <string>
#include <vector>

using namespace Qorva;
using namespace Qorva::Document;

namespace {

using Qorva::TestSupport::MessageCapture;

TEST(MetaData, RootPathsAddressTheRoot)
{
    MetaData tree;
    const MetaDataSection::Ptr& root = tree.GetSection(nullptr);
    ASSERT_TRUE(root);
    for (const char* p : {"", "/", " \t/ \n//\r"}) {
        EXPECT_EQ(tree.GetSection(p), root) << p;
        EXPECT_TRUE(tree.IsExistSection(p));
        EXPECT_FALSE(tree.DeleteSection(p));
    }
    EXPECT_EQ(root->path(), QByteArray());
    EXPECT_EQ(tree.objectName(), "MetaData");
    EXPECT_EQ(root->objectName(), "MetaDataSection");
    EXPECT_STREQ(tree.metaObject()->className(), "Qorva::Document::MetaData");
}

TEST(MetaData, WriteLookupCreatesTheSectionsOnThePath)
{
    MetaData tree;
    MetaDataSection::Ptr& hints = tree.rwGetSection("/TMP/FileHints");
    ASSERT_TRUE(hints);
    EXPECT_EQ(hints->path(), "/TMP/FileHints");
    EXPECT_EQ(hints->name(), "FileHints");
    const MetaDataSection::Ptr& tmp = tree.GetSection("TMP");
    ASSERT_TRUE(tmp);
    EXPECT_EQ(tmp->path(), "/TMP");
    EXPECT_EQ(tmp->name(), "TMP");
    // Leading and trailing blanks and slashes do not matter; case does not either.
    EXPECT_EQ(tree.GetSection("  //tmp/filehints/ ").get(), hints.get());
    std::vector<QString> paths;
    tree.FindBySection("FILEHINTS", paths, false);
    EXPECT_EQ(paths, std::vector<QString>{"/TMP/FileHints"});
    // A blank after an inner slash belongs to the next name.
    EXPECT_FALSE(tree.GetSection("/TMP/ FileHints"));
    // Missing sections are silent on reading.
    MessageCapture log;
    EXPECT_FALSE(tree.GetSection("/NOPE/X"));
    EXPECT_FALSE(tree.IsExistSection("/TMP/Other"));
    EXPECT_FALSE(hints->GetSection(""));
    EXPECT_TRUE(log.critical().isEmpty());
}

TEST(MetaData, EmptyInnerComponentIsReported)
{
    MetaData tree;
    {
        MessageCapture log;
        EXPECT_FALSE(tree.rwGetSection("/First//Second"));
        EXPECT_EQ(log.critical(), QStringList({"Invalid section path '/Second'\n",
                                               "Invalid subsection path: '/First//Second'\n"}));
    }
    EXPECT_TRUE(tree.IsExistSection("/First"));
    {
        MessageCapture log;
        EXPECT_FALSE(tree.GetSection("/First//Second"));
        EXPECT_EQ(log.critical(), QStringList({"Invalid section path '/Second'\n"}));
    }
    {
        MessageCapture log;
        MetaDataSection::Ptr& root = tree.rwGetSection(nullptr);
        EXPECT_FALSE(root.data()->rwGetSection(" / "));
        EXPECT_EQ(log.critical(), QStringList({"Invalid subsection path: ' / '\n"}));
        EXPECT_FALSE(root.data()->DeleteSection("First//Second"));
    }
}

TEST(MetaData, OverlongPathsAreRefusedNotCut)
{
    MetaData tree;
    const std::string prefix = "/" + std::string(MaxSectionPath, 'a'); // native form of 4,095 characters
    ASSERT_TRUE(tree.rwGetSection(prefix.c_str()));
    const std::string longer = prefix + "b"; // 4,096: would read as the first one when cut
    MessageCapture log;
    EXPECT_FALSE(tree.GetSection(longer.c_str()));
    EXPECT_FALSE(tree.rwGetSection(longer.c_str()));
    EXPECT_FALSE(tree.DeleteSection(longer.c_str()));
    EXPECT_EQ(log.critical().size(), 3);
    EXPECT_TRUE(tree.IsExistSection(prefix.c_str()));
    EXPECT_EQ(tree.GetSection("/")->subsections().size(), 1u);
    // Trailing blanks beyond the limit are not part of the native form.
    const std::string padded = prefix + std::string(100, ' ');
    EXPECT_TRUE(tree.GetSection(padded.c_str()));
}

TEST(MetaData, KeysMatchCaseInsensitivelyAndKeepTheirFirstSpelling)
{
    MetaData tree;
    MetaDataSection* std = tree.rwGetSection("/STD").data();
    EXPECT_FALSE(std->SetValue("XResolution", 300, "attr"));
    EXPECT_FALSE(std->SetValue("Width", 64));
    EXPECT_TRUE(std->SetValue("xresolution", 72));
    ASSERT_EQ(std->values().size(), 2u);
    EXPECT_EQ(std->values()[0].key, "XResolution");
    EXPECT_EQ(std->GetValue("XRESOLUTION").toInt(), 72);
    EXPECT_FALSE(std->GetAttribute("XResolution").isValid());
    QVariant v = 1, a = 2;
    EXPECT_FALSE(std->GetValueAndAttribute("Height", v, a));
    EXPECT_EQ(v.toInt(), 1);
    EXPECT_EQ(a.toInt(), 2);
    EXPECT_TRUE(std->SetValue("width", 65, "px"));
    EXPECT_TRUE(std->GetValueAndAttribute("WIDTH", v, a));
    EXPECT_EQ(v.toInt(), 65);
    EXPECT_EQ(a.toString(), "px");
    ASSERT_NE(std->rwGetValue("Width"), nullptr);
    *std->rwGetValue("Width") = 66;
    EXPECT_EQ(std->GetValue("Width").toInt(), 66);
    EXPECT_EQ(std->rwGetValue("Missing"), nullptr);
    EXPECT_TRUE(std->DeleteValue("XRESOLUTION"));
    EXPECT_FALSE(std->DeleteValue("XResolution"));
    EXPECT_FALSE(std->IsExistValue("xresolution"));
    EXPECT_TRUE(std->IsExistValue("WIDTH"));
    // Latin-1 letters fold too.
    std->SetValue("\xC4pfel", 1);
    EXPECT_TRUE(std->IsExistValue("\xE4PFEL"));
}

// "100,000 keys of one section, a thousand subsections, then deletions in
// the middle and a copy": every lookup after them finds what a walk over
// the entries would, in either letter case, and the order stays.
TEST(MetaData, LargeSectionsFindTheirKeysAfterDeletionsAndCopies)
{
    constexpr int kKeys = 100000;
    MetaData tree;
    MetaDataSection* text = tree.rwGetSection("/TEXT").data();
    for (int i = 0; i < kKeys; ++i)
        EXPECT_FALSE(text->SetValue(("Comment\t\t\t" + QByteArray::number(i)).constData(), i));
    for (int i = 0; i < 1000; ++i)
        tree.rwGetSection(("/TMP/SubIFD" + QByteArray::number(i)).constData()).data()->SetValue("N", i);
    EXPECT_TRUE(text->SetValue("COMMENT\t\t\t5", -5));
    EXPECT_TRUE(text->DeleteValue("Comment\t\t\t3"));
    EXPECT_TRUE(tree.DeleteSection("/TMP/SubIFD10"));
    ASSERT_EQ(text->values().size(), std::size_t(kKeys - 1));
    EXPECT_EQ(text->values()[3].key, "Comment\t\t\t4");
    EXPECT_EQ(text->values()[4].key, "Comment\t\t\t5") << "the first spelling stays";
    EXPECT_EQ(text->GetValue("comment\t\t\t5").toInt(), -5);
    EXPECT_EQ(text->GetValue("Comment\t\t\t99999").toInt(), 99999);
    EXPECT_FALSE(text->IsExistValue("Comment\t\t\t3"));
    EXPECT_FALSE(tree.IsExistSection("/TMP/SubIFD10"));
    EXPECT_EQ(tree.GetSection("/tmp/subifd999")->GetValue("N").toInt(), 999);
    EXPECT_FALSE(text->SetValue("Comment\t\t\t3", 3)) << "a deleted key comes back at the end";
    EXPECT_EQ(text->values().back().key, "Comment\t\t\t3");

    // A copy finds its own entries and the original keeps its own.
    MetaDataSection copy(*text);
    EXPECT_TRUE(copy.DeleteValue("Comment\t\t\t0"));
    EXPECT_TRUE(copy.SetValue("Comment\t\t\t1", 100));
    EXPECT_EQ(copy.GetValue("comment\t\t\t1").toInt(), 100);
    EXPECT_EQ(text->GetValue("Comment\t\t\t1").toInt(), 1);
    EXPECT_TRUE(text->IsExistValue("Comment\t\t\t0"));
    MetaDataSection swapped;
    swapped.swap(copy);
    EXPECT_EQ(swapped.GetValue("Comment\t\t\t1").toInt(), 100);
    EXPECT_FALSE(copy.IsExistValue("Comment\t\t\t1"));
}

// A section of thousands of values (one for each of a block's image
// resources) answers as a few do: by key in any case, in the order set,
// after deletes and in copies.
TEST(MetaData, ManyValuesAnswerAsFewDo)
{
    MetaData tree;
    MetaDataSection* section = tree.rwGetSection("/PhotoshopResources").data();
    constexpr int count = 5000;
    for (int i = 0; i < count; ++i)
        EXPECT_FALSE(section->SetValue(("Res\xC4-" + QByteArray::number(i)).constData(), i));
    EXPECT_TRUE(section->SetValue("res\xE4-4999", -1));
    ASSERT_EQ(section->values().size(), size_t(count));
    EXPECT_EQ(section->values().back().key, "Res\xC4-4999");
    EXPECT_EQ(section->GetValue("RES\xC4-4999").toInt(), -1);
    EXPECT_EQ(section->GetValue("res\xe4-17").toInt(), 17);
    EXPECT_FALSE(section->IsExistValue("Res\xC4-5000"));

    const MetaDataSection copy(*section);
    EXPECT_TRUE(section->DeleteValue("RES\xC4-0"));
    EXPECT_EQ(section->values().front().key, "Res\xC4-1");
    EXPECT_EQ(section->GetValue("Res\xC4-2").toInt(), 2);
    EXPECT_FALSE(section->IsExistValue("Res\xC4-0"));
    EXPECT_TRUE(copy.IsExistValue("Res\xC4-0"));
    EXPECT_EQ(copy.GetValue("Res\xC4-2").toInt(), 2);
    // Down to a few, by deletes, it still answers.
    for (int i = 1; i < count - 3; ++i)
        ASSERT_TRUE(section->DeleteValue(("Res\xC4-" + QByteArray::number(i)).constData())) << i;
    ASSERT_EQ(section->values().size(), 3u);
    EXPECT_EQ(section->GetValue("res\xe4-4998").toInt(), 4998);
    EXPECT_FALSE(section->SetValue("Another", 1));
    EXPECT_EQ(section->values().back().key, "Another");
}

TEST(MetaData, FindOrders)
{
    MetaData tree;
    tree.rwGetSection("/TMP/IFD0").data()->SetValue("Orientation", 1);
    tree.rwGetSection("/TMP/IFD1").data()->SetValue("Orientation", 6);
    tree.rwGetSection("/TMP/IFD0/SubIFD0").data()->SetValue("Orientation", 3);
    std::vector<QString> paths{"stale"};
    tree.FindByValueName("orientation", paths, false);
    EXPECT_EQ(paths, std::vector<QString>{"/TMP/IFD0"});
    tree.FindByValueName("Orientation", paths, true);
    EXPECT_EQ(paths, (std::vector<QString>{"/TMP/IFD0", "/TMP/IFD0/SubIFD0", "/TMP/IFD1"}));
    tree.rwGetSection("/").data()->SetValue("Orientation", 0);
    tree.FindByValueName("Orientation", paths, false);
    EXPECT_EQ(paths, std::vector<QString>{""});
    tree.FindByValueName("", paths, true);
    EXPECT_TRUE(paths.empty());

    tree.rwGetSection("/EXIF/IFD0");
    tree.FindBySection("ifd0", paths, false);
    EXPECT_EQ(paths, std::vector<QString>{"/TMP/IFD0"});
    tree.FindBySection("IFD0", paths, true);
    EXPECT_EQ(paths, (std::vector<QString>{"/TMP/IFD0", "/EXIF/IFD0"}));
    tree.FindBySection("", paths, true);
    EXPECT_TRUE(paths.empty());
}

TEST(MetaData, DeleteRemovesTheSubtree)
{
    MetaData tree;
    tree.rwGetSection("/TMP/MakerNote/PreviewImage");
    tree.rwGetSection("/TMP/IFD0");
    EXPECT_TRUE(tree.DeleteSection("/tmp/makernote"));
    EXPECT_FALSE(tree.IsExistSection("/TMP/MakerNote/PreviewImage"));
    EXPECT_TRUE(tree.IsExistSection("/TMP/IFD0"));
    EXPECT_FALSE(tree.DeleteSection("/TMP/MakerNote"));
}

// Writing "/STD" in a clone clones the tree, the root and "/STD" only.
TEST(MetaData, CloneWritesCopyOnlyThePath)
{
    shared_ptr<MetaData> first(new MetaData);
    first.data()->rwGetSection("/STD").data()->SetValue("Author", "A");
    first.data()->rwGetSection("/TMP/FileHints").data()->SetValue("FileFormat", "PNG");
    shared_ptr<MetaData> second = first;

    second.data()->rwGetSection("/std").data()->SetValue("Author", "B");

    EXPECT_NE(first.get(), second.get());
    EXPECT_NE(first->GetSection("/").get(), second->GetSection("/").get());
    EXPECT_NE(first->GetSection("/STD").get(), second->GetSection("/STD").get());
    EXPECT_EQ(first->GetSection("/TMP").get(), second->GetSection("/TMP").get());
    EXPECT_EQ(first->GetSection("/TMP/FileHints").get(), second->GetSection("/TMP/FileHints").get());
    EXPECT_EQ(first->GetSection("/STD")->GetValue("Author").toString(), "A");
    EXPECT_EQ(second->GetSection("/STD")->GetValue("Author").toString(), "B");
    EXPECT_EQ(first->GetSection("/TMP")->refCount(), 2);

    // Deleting in the clone leaves the first tree whole.
    EXPECT_TRUE(second.data()->DeleteSection("/TMP/FileHints"));
    EXPECT_TRUE(first->IsExistSection("/TMP/FileHints"));
    EXPECT_FALSE(second->IsExistSection("/TMP/FileHints"));
}

} // namespace
