// File names of one listing shortened together: whole where they fit, cut
// in their middle where not, and never two different names alike, however
// narrow the room, in Latin, Cyrillic and Japanese names.
#include "gui/kit/ListedNames.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHash>
#include <QHeaderView>
#include <QImage>
#include <QStandardItemModel>
#include <QTreeView>

#include <gtest/gtest.h>

#include <atomic>
#include <ostream>
#include <thread>

namespace {

using Qorva::GUI::elideListedNames;

struct Listing
{
    const char* name;
    std::vector<const char*> names;
};

void PrintTo(const Listing& listing, std::ostream* os)
{
    *os << listing.name;
}

class ListedNames : public ::testing::TestWithParam<Listing>
{
};

TEST_P(ListedNames, NoTwoNamesReadAlikeAtAnyWidth)
{
    QStringList names;
    for (const char* name : GetParam().names)
        names.append(QString::fromUtf8(name));
    const QFontMetrics metrics(QApplication::font());
    const int average = metrics.averageCharWidth();
    for (int characters = 8; characters <= 48; ++characters) {
        const int width = characters * average;
        const QStringList shown = elideListedNames(names, metrics, width);
        ASSERT_EQ(shown.size(), names.size());
        QHash<QString, int> plainOnes;
        for (const QString& name : names)
            ++plainOnes[metrics.elidedText(name, Qt::ElideMiddle, width)];
        QHash<QString, QString> seen;
        for (int i = 0; i < names.size(); ++i) {
            const std::string what = names[i].toStdString() + " in " + std::to_string(width) + " px";
            // The whole string's advance is rounded once, the toolkit's cut
            // measures it in fractions of a pixel.
            EXPECT_LE(metrics.horizontalAdvance(shown[i]), width + 1)
                << what << " shows " << shown[i].toStdString();
            if (QFontMetricsF(QApplication::font()).horizontalAdvance(names[i]) <= width) {
                EXPECT_EQ(shown[i], names[i]) << what;
            }
            // A name that reads like no other is cut as before.
            const QString plain = metrics.elidedText(names[i], Qt::ElideMiddle, width);
            if (plainOnes.value(plain) == 1) {
                EXPECT_EQ(shown[i], plain) << what;
            }
            const auto before = seen.constFind(shown[i]);
            EXPECT_TRUE(before == seen.cend() || before.value() == names[i])
                << what << " reads \"" << shown[i].toStdString() << "\" like "
                << (before == seen.cend() ? "" : before.value().toStdString());
            seen.insert(shown[i], names[i]);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, ListedNames,
    ::testing::Values(
        Listing{"DifferingInTheMiddle",
                {"holiday-2026-dune-6000-final-print.jpg", "holiday-2026-dune-8000-final-print.jpg"}},
        // Two pairs, one differing in the middle, one near the end as well.
        Listing{"DifferingInTwoPlaces",
                {"holiday-2026-dune-6000-final-print.jpg", "holiday-2026-dune-8000-final-print.jpg",
                 "holiday-2026-dune-6000-final-proof-print.jpg", "holiday-2026-dune-6000-fine-print.jpg",
                 "a.png", "scan0001.tif", "scan0002.tif"}},
        Listing{"OneTheOthersHead",
                {"grandmother-1952-final.tif", "grandmother-1952-restored-final.tif",
                 "grandmother-1952-restored-final-2.tif", "grandmother-1952-restored-final-2-copy.tif"}},
        Listing{"CloseToTheStart",
                {"IMG_4711_wedding_album_page_fourteen.CR2", "IMG_4712_wedding_album_page_fourteen.CR2"}},
        Listing{
            "Cyrillic",
            {"отпуск-2026-дюна-6000-итог-печать.jpg", "отпуск-2026-дюна-8000-итог-печать.jpg", "отпуск.jpg"}},
        Listing{"Japanese",
                {"休日の写真-2026-砂丘-6000-最終版-印刷用.jpg", "休日の写真-2026-砂丘-8000-最終版-印刷用.jpg",
                 "休日の写真-2026-砂丘-6000-最終版-確認用.jpg"}},
        // Characters outside the basic plane, never cut in two.
        Listing{"TwoUnitCharacters",
                {"\U0001F3D6\U0001F3D6-holiday-dune-\U0001F305-final-print.jpg",
                 "\U0001F3D6\U0001F3D6-holiday-dune-\U0001F304-final-print.jpg"}}),
    [](const ::testing::TestParamInfo<Listing>& info) { return std::string(info.param.name); });

// Drawn in a view whose column narrows a pixel at a time past the width of
// two names that differ in their middle: at every width the two draw
// apart, also where a name's advance, rounded, equals its room but is a
// fraction of a pixel more, which is what the style measures.
TEST(ListedNameDelegate, TwoNamesDrawApartAtEveryWidthOfTheirColumn)
{
    const QStringList names = {QStringLiteral("holiday-2026-dune-6000-final-print.jpg"),
                               QStringLiteral("holiday-2026-dune-8000-final-print.jpg")};
    QStandardItemModel model;
    for (const QString& name : names)
        model.appendRow(new QStandardItem(name));
    QTreeView tree;
    tree.setModel(&model);
    tree.setTextElideMode(Qt::ElideMiddle);
    tree.header()->setStretchLastSection(false);
    tree.setItemDelegateForColumn(0, new Qorva::GUI::ListedNameDelegate(&tree));
    for (const int pixels : {11, 13, 16}) {
        QFont font = QApplication::font();
        font.setPixelSize(pixels);
        tree.setFont(font);
        const int advance = int(QFontMetricsF(font).horizontalAdvance(names.first()));
        tree.resize(advance + 200, 200);
        // The text's room is the column less the style's margins.
        for (int width = advance + 40; width >= advance - 20; --width) {
            tree.header()->resizeSection(0, width);
            const auto drawn = [&](int row) {
                return tree.viewport()->grab(tree.visualRect(model.index(row, 0))).toImage();
            };
            ASSERT_NE(drawn(0), drawn(1)) << "the names read alike in a column of " << width
                                          << " pixels, font of " << pixels << " pixels";
        }
    }
}

// Every row's name as the delegate shows it in 160 px, with a font of the
// calling thread's own (a font's engine serves one thread).
QStringList shownRows(const Qorva::GUI::ListedNameDelegate& delegate, const QStandardItemModel& model)
{
    QFont font;
    font.fromString(QApplication::font().toString());
    QStringList shown;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row, 0);
        shown.append(delegate.shownIn(index, index.data().toString(), font, 160));
    }
    return shown;
}

// Drawing is const: views drawn on two threads at once share the
// delegate's listing, and each shows what one thread alone shows.
TEST(ListedNameDelegateThreads, TwoPaintersShareTheListing)
{
    QStandardItemModel model;
    for (int i = 0; i < 60; ++i)
        model.appendRow(
            new QStandardItem(QStringLiteral("holiday-2026-dune-%1-final-print.jpg").arg(1000 + i)));
    const QStringList alone = shownRows(Qorva::GUI::ListedNameDelegate(nullptr), model);
    ASSERT_NE(alone.first(), model.index(0, 0).data().toString()) << "the names must be shortened";

    for (int round = 0; round < 8; ++round) {
        // Both start at once on an empty listing, each to fill it.
        const Qorva::GUI::ListedNameDelegate shared(nullptr);
        std::atomic<int> ready{0};
        QStringList first, second;
        const auto draw = [&](QStringList& shown) {
            ready.fetch_add(1);
            while (ready.load() < 2) {
            }
            shown = shownRows(shared, model);
        };
        std::thread other([&] { draw(first); });
        draw(second);
        other.join();
        EXPECT_EQ(first, alone);
        EXPECT_EQ(second, alone);
    }
}

} // namespace
