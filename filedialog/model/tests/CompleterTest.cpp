// Completion over the shown folder's entries, one level deep.
#include "filedialog/model/CompleterModel.h"
#include "filedialog/model/QorvaFileSystemModel.h"
#include "filedialog/model/tests/ModelTestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>

using namespace Qorva::Document::FileFormat;
using Testing::showFolder;

namespace {

QStringList completions(QorvaCompleter& completer, const QString& typed)
{
    completer.setCompletionPrefix(typed);
    QStringList out;
    for (int i = 0; completer.setCurrentRow(i); ++i)
        out << completer.currentCompletion();
    return out;
}

} // namespace

TEST(Completer, OneLevelFollowsRootAndFilters)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("one/sub");
    QDir(dir.path()).mkpath("two");
    Testing::makeFile(dir.filePath("one/apple.jpg"));
    Testing::makeFile(dir.filePath("one/apricot.txt"));
    Testing::makeFile(dir.filePath("one/.april"));
    Testing::makeFile(dir.filePath("one/sub/apex.jpg"));
    Testing::makeFile(dir.filePath("two/avocado.jpg"));

    QorvaFileSystemModel model;
    ASSERT_TRUE(showFolder(model, dir.filePath("one"), 3));
    CompleterModel flat(nullptr, &model);
    QorvaCompleter completer(&flat);
    completer.setCompletionRole(37);
    completer.setCaseSensitivity(Qt::CaseInsensitive);
    model.setNameFilters({"*.jpg"}); // apricot.txt shown disabled: still offered
    QTest::qWait(20);

    EXPECT_EQ(completions(completer, "ap"), (QStringList{"apple.jpg", "apricot.txt"}));
    EXPECT_EQ(completions(completer, "sub/ap"), QStringList{});
    EXPECT_EQ(completions(completer, "su"), QStringList{"sub"});

    ASSERT_TRUE(showFolder(model, dir.filePath("two"), 1));
    EXPECT_EQ(completions(completer, "a"), QStringList{"avocado.jpg"});
    EXPECT_EQ(completer.splitPath("a/b"), QStringList{"a/b"});
}
