/*
 * Checks the picture comparisons on small images built in memory, where each expected worst
 * difference or share can be worked out by hand. The fixture makes a temporary directory current
 * for each test, because the comparisons save their pictures under relative names. Tests then look
 * there to see whether a result beyond its limit left pictures behind.
 */
#include "style/core/tests/PictureCompare.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace PictureTest;

namespace {

QImage filled(int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

class PictureCompare : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        previous = QDir::currentPath();
        QDir::setCurrent(dir.path());
    }
    // Leaves the directory before the destructor of dir removes it; some platforms refuse to
    // delete a current directory.
    void TearDown() override { QDir::setCurrent(previous); }
    bool kept(const char* name) const
    {
        return QDir(dir.path()).exists(QLatin1String(name) + QStringLiteral("-actual.png"));
    }
    QTemporaryDir dir;
    QString previous;
};

} // namespace

TEST_F(PictureCompare, WorstChannelDecidesAndDifferencesAreKeptForReview)
{
    QImage a = filled(4, 4, qRgba(10, 20, 30, 255));
    QImage b = a;
    b.setPixel(3, 3, qRgba(10, 20, 30, 250)); // alpha counts as a channel
    EXPECT_EQ(compareImages(a, a, "same", 0), 0);
    EXPECT_FALSE(kept("same"));
    EXPECT_EQ(compareImages(a, b, "alpha", 5), 5);
    EXPECT_FALSE(kept("alpha"));
    EXPECT_EQ(compareImages(a, b, "alpha-strict", 4), 5);
    EXPECT_TRUE(kept("alpha-strict"));
    // 256 exceeds the largest possible channel difference, 255, so no valid tolerance accepts a
    // size mismatch.
    EXPECT_EQ(compareImages(a, filled(4, 5, 0), "size", 255), 256);
    EXPECT_EQ(compareImages(a, a, "forced", -1), 0);
    EXPECT_TRUE(kept("forced"));
}

TEST_F(PictureCompare, ShareCountsPixelsBeyondTheTolerance)
{
    const QImage a = filled(10, 10, qRgb(100, 100, 100));
    QImage b = a.copy();
    for (int x = 0; x < 10; ++x)
        b.setPixel(x, 0, qRgb(100, 125, 100)); // beyond 24
    b.setPixel(0, 1, qRgb(124, 100, 100));     // within 24
    // Ten of 100 pixels differ by 25, giving 0.1; a share equal to the limit keeps no pictures.
    EXPECT_DOUBLE_EQ(differingShare(a, b, "row", 24, 0.1), 0.1);
    EXPECT_FALSE(kept("row"));
    EXPECT_DOUBLE_EQ(differingShare(a, b, "row-strict", 24, 0.05), 0.1);
    EXPECT_TRUE(kept("row-strict"));
    EXPECT_DOUBLE_EQ(differingShare(a, filled(10, 11, 0), "size", 255, 1.0), 1.0);
    EXPECT_DOUBLE_EQ(differingShare(QImage(), QImage(), "empty", 255, 1.0), 1.0);
}

TEST_F(PictureCompare, ReviewedPictureIsReadFromItsFolder)
{
    const QImage picture = filled(3, 2, qRgb(1, 2, 3));
    ASSERT_TRUE(picture.save(dir.filePath(QStringLiteral("panel.png"))));
    EXPECT_EQ(reviewedPicture(dir.path(), QStringLiteral("panel"), QImage()), picture);
    // Holds only while LARKFEN_UPDATE_PICTURES is unset; otherwise the picture is saved first and
    // then found.
    EXPECT_TRUE(reviewedPicture(dir.path(), QStringLiteral("missing"), picture).isNull());
}
