// The side bar and the thumbnail-size header as the application's own style
// draws them, against reviewed pictures within a tolerance; their texts are
// checked by structure rather than by their pixels.
#include "filedialog/model/QorvaFileSystemModel.h"
#include "filedialog/places/FileSideBar.h"
#include "filedialog/places/FileUrlModel.h"
#include "filedialog/places/HeaderWidget.h"
#include "style/core/StyleManager.h"
#include "style/core/tests/PictureCompare.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QLabel>
#include <QPointer>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cstdlib>

using namespace Qorva::Document::FileFormat;

namespace {

void checkPicture(QWidget& widget, const char* name)
{
    const QImage actual = widget.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage reviewed =
        PictureTest::reviewedPicture(QStringLiteral(PLACES_TEST_DATA), QLatin1String(name), actual);
    ASSERT_FALSE(reviewed.isNull()) << "no reviewed picture " << name;
    // Text may move by a pixel with other font versions: a few per cent of
    // the pixels may differ by more than 24 levels.
    EXPECT_LE(PictureTest::differingShare(actual, reviewed, QLatin1String(name), 24, 0.03), 0.03) << name;
}

// The application's style and fonts for the test's span, whatever the
// locale's fonts.
class StyledPictures : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_font = QApplication::font();
        Qorva::Style::StyleManager::applyStyle(
            Qorva::Style::StyleManager::createStyle(QStringLiteral("QorvaStyle")));
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(11);
        QApplication::setFont(font);
        // The header's own family is a Windows one, which the font
        // configuration replaces by the locale's sans serif: a Japanese
        // desktop gives another face than the reviewed picture's.
        QFont::insertSubstitution(QStringLiteral("MS Shell Dlg 2"), QStringLiteral("DejaVu Sans"));
    }
    void TearDown() override
    {
        QFont::removeSubstitutions(QStringLiteral("MS Shell Dlg 2"));
        QApplication::setFont(m_font);
        QApplication::setStyle(QStringLiteral("Fusion"));
    }

private:
    QFont m_font;
};

} // namespace

TEST_F(StyledPictures, SideBarWithFoldersAndTheSelection)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("Pictures") && QDir(dir.path()).mkpath("Scans"));
    QorvaFileSystemModel fs;
    FileSideBar bar;
    bar.init(&fs,
             {QUrl::fromLocalFile(dir.filePath("Pictures")), QUrl::fromLocalFile(dir.filePath("Scans"))});
    bar.resize(160, 120);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    bar.selectUrl(QUrl::fromLocalFile(dir.filePath("Scans")));
    QApplication::processEvents();
    checkPicture(bar, "sidebar");
    // The texts by structure: the folders' names in the given order, the
    // second selected.
    ASSERT_EQ(bar.urlModel()->rowCount(), 2);
    EXPECT_EQ(bar.urlModel()->index(0, 0).data().toString(), QStringLiteral("Pictures"));
    EXPECT_EQ(bar.urlModel()->index(1, 0).data().toString(), QStringLiteral("Scans"));
    EXPECT_EQ(bar.selectionModel()->selectedIndexes().value(0).row(), 1);
}

TEST_F(StyledPictures, ThumbnailSizeHeader)
{
    HeaderWidget header;
    header.resize(240, header.sizeHint().height());
    header.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&header));
    checkPicture(header, "header");
    // The size text sits between the two buttons.
    const auto& form = header.form();
    EXPECT_EQ(form.label->text(), QStringLiteral("96"));
    EXPECT_LT(form.buttonMinus->geometry().right(), form.buttonPlus->geometry().left());
}
