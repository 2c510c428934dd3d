// The detail columns of a file dialog where the room is short: the names
// keep theirs first, the other columns' titles and values give way, a cut
// title shows whole in its tool tip, and no two names read alike.
#include "gui/kit/DetailColumns.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QImage>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QTest>
#include <QToolTip>
#include <QTreeView>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <vector>

namespace {

using Qorva::GUI::fitDetailColumns;

// Eighteen names as a folder of photographs holds them: two that differ in
// one character, one of 24 characters, and longer ones, two of them
// differing only in their middle.
const char* const kNames[] = {"dune6k.jpg",
                              "dune8k.jpg",
                              "photo-2026-12-19-001.jpg", // 24 characters
                              "a.png",
                              "harbour.tif",
                              "harbour-restored.tif",
                              "scan0001.tif",
                              "scan0002.tif",
                              "wedding-album-page-14.jpg",
                              "IMG_4711.CR2",
                              "IMG_4712.CR2",
                              "garden.larkfen",
                              "storm.bmp",
                              "wood.psd",
                              "x.jpg",
                              "grandmother-1952-restored-final.tif",
                              "holiday-2026-dune-6000-final-print.jpg",
                              "holiday-2026-dune-8000-final-print.jpg"};

struct Case
{
    const char* name;
    const char* titles[5];
    const char* kind;
    const char* date;
    // The view's width: the names' room, and this share (in percent) of
    // what the other columns ask for.
    int othersShare;
};

// Named by its language in the test's name, not by its bytes.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class DetailColumns : public ::testing::TestWithParam<Case>
{
protected:
    void SetUp() override
    {
        const Case& c = GetParam();
        model = std::make_unique<QStandardItemModel>(0, 5);
        for (int column = 0; column < 5; ++column)
            model->setHeaderData(column, Qt::Horizontal, QString::fromUtf8(c.titles[column]));
        for (const char* name : kNames)
            model->appendRow(
                {new QStandardItem(QString::fromLatin1(name)), new QStandardItem(QStringLiteral("1,2 MB")),
                 new QStandardItem(QString::fromUtf8(c.kind)), new QStandardItem(QString::fromUtf8(c.date)),
                 new QStandardItem(QStringLiteral("100000 x 100000 x 10000"))});
        tree.setModel(model.get());
        tree.setRootIsDecorated(false);
        tree.setTextElideMode(Qt::ElideMiddle);
        tree.header()->setStretchLastSection(false);
        tree.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }

    // The tree's own measure of its columns, public in its base.
    const QAbstractItemView* rows() const { return &tree; }

    int wholeNames() const
    {
        int widest = 0;
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, 0).data().toString().size() <= 24)
                widest = std::max(widest, tree.sizeHintForIndex(model->index(row, 0)).width());
        return widest;
    }

    int othersWanted() const
    {
        int sum = 0;
        for (int column = 1; column < 5; ++column)
            sum += std::max(tree.header()->sectionSizeHint(column), rows()->sizeHintForColumn(column));
        return sum;
    }

    void showAt(int viewportWidth)
    {
        tree.resize(viewportWidth + 2 * tree.frameWidth(), 480);
        tree.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
        ASSERT_EQ(tree.viewport()->width(), viewportWidth);
        fit();
    }

    void fit()
    {
        const QAbstractItemView* rows = &tree;
        fitDetailColumns(&tree,
                         [rows](int column) { return column == 0 ? 0 : rows->sizeHintForColumn(column); });
    }

    // The tool tip shown over a point of a view's area.
    static QString tipAt(QWidget* area, const QPoint& at)
    {
        QHelpEvent event(QEvent::ToolTip, at, area->mapToGlobal(at));
        QApplication::sendEvent(area, &event);
        const QString text = QToolTip::isVisible() ? QToolTip::text() : QString();
        QToolTip::hideText();
        return text;
    }

    // The tool tip the header shows over the column's title.
    QString titleTip(int column)
    {
        QHeaderView* header = tree.header();
        return tipAt(header->viewport(),
                     QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                            header->height() / 2));
    }

    std::unique_ptr<QStandardItemModel> model;
    QTreeView tree;
};

TEST_P(DetailColumns, NamesHaveRoomFirstAndCutTitlesShowWholeInTheirToolTips)
{
    // setup: a view as wide as the names of up to 24 characters and the
    // given share of what the other columns ask for.
    showAt(wholeNames() + othersWanted() * GetParam().othersShare / 100);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    QHeaderView* header = tree.header();

    // What each name cell shows, as drawn: two different names never alike.
    std::vector<QImage> cells;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        const QString name = index.data().toString();
        const int width = tree.visualRect(index).width();
        if (name.size() <= 24) {
            EXPECT_GE(width, tree.sizeHintForIndex(index).width()) << name.toStdString() << " is cut";
        }
        cells.push_back(tree.viewport()->grab(tree.visualRect(index)).toImage());
        // A shortened name shows whole in its tool tip.
        if (tree.fontMetrics().horizontalAdvance(name) > width) {
            EXPECT_EQ(tipAt(tree.viewport(), tree.visualRect(index).center()), name);
        }
        for (int other = 0; other < row; ++other)
            EXPECT_NE(cells[size_t(other)], cells.back())
                << "\"" << name.toStdString() << "\" reads like \""
                << model->index(other, 0).data().toString().toStdString() << "\" in " << width << " pixels";
    }
    // Every column inside the view, nothing to scroll to across.
    int total = 0;
    for (int column = 0; column < header->count(); ++column)
        total += header->sectionSize(column);
    EXPECT_LE(total, tree.viewport()->width());

    for (int column = 0; column < header->count(); ++column) {
        const QString title = model->headerData(column, Qt::Horizontal).toString();
        if (header->sectionSize(column) >= header->sectionSizeHint(column)) {
            EXPECT_NE(titleTip(column), title) << "a whole title has a tool tip";
        } else {
            EXPECT_GT(column, 0) << "the names' title is cut before the others";
            EXPECT_EQ(titleTip(column), title) << "the cut title of column " << column;
        }
    }
    if (GetParam().othersShare >= 100) {
        for (int column = 0; column < header->count(); ++column) {
            EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column)) << "title " << column;
            if (column > 0) {
                EXPECT_GE(header->sectionSize(column), rows()->sizeHintForColumn(column)) << column;
            }
        }
    }
}

TEST_P(DetailColumns, AWiderViewGivesItsRoomBackAndAColumnTheUserSizedStays)
{
    // setup: the short view first, then one twice as wide as everything asks.
    showAt(wholeNames() + othersWanted() * GetParam().othersShare / 100);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    QHeaderView* header = tree.header();
    tree.resize(2 * (wholeNames() + othersWanted()) + 2 * tree.frameWidth(), 480);
    QCoreApplication::processEvents();
    fit();
    for (int column = 1; column < header->count(); ++column)
        EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column)) << "title " << column;
    // The longest name whole where the room is there.
    EXPECT_GE(tree.visualRect(model->index(15, 0)).width(),
              tree.sizeHintForIndex(model->index(15, 0)).width());

    // The user drags the kind's right edge 40 pixels further.
    const int kind = header->sectionSize(2);
    const QPoint edge(header->sectionViewportPosition(2) + kind - 1, header->height() / 2);
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, edge);
    QMouseEvent move(QEvent::MouseMove, edge + QPoint(40, 0), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(header->viewport(), &move);
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, edge + QPoint(40, 0));
    const int dragged = header->sectionSize(2);
    ASSERT_GT(dragged, kind) << "the drag did not widen the column";
    fit();
    EXPECT_EQ(header->sectionSize(2), dragged);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, DetailColumns,
    ::testing::Values(Case{"German",
                           {"Name", "Größe", "Typ", "Änderungsdatum", "Bildeigenschaften"},
                           "larkfen-Datei",
                           "28.12.88 22:58",
                           60},
                      Case{"Russian",
                           {"Имя", "Размер", "Тип", "Дата изменения", "Свойства изображения"},
                           "larkfen-файл",
                           "28.12.1988 22:58",
                           60},
                      Case{"EnglishWithRoom",
                           {"Name", "Size", "Kind", "Date Modified", "Image Properties"},
                           "larkfen File",
                           "12/28/88 10:58 PM",
                           110}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
