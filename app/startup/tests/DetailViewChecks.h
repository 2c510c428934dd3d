// What a file dialog's detail view must show at the dialog's first size,
// checked alike on the program's own dialog and on the toolkit's: the names
// of up to 24 characters whole and no two names alike, every column inside
// the view, and a title that its column cuts short whole in its tool tip.
#pragma once

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QHeaderView>
#include <QHelpEvent>
#include <QImage>
#include <QScrollBar>
#include <QString>
#include <QStyle>
#include <QTest>
#include <QToolTip>
#include <QTreeView>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace WholeProgram {

// A folder of eighteen photographs as one of a restorer holds them: two
// names that differ in one letter, one of 24 characters and longer ones,
// two of them differing only in their middle. The files hold a few bytes:
// only their names are listed.
inline bool writeNamesFolder(const QString& folder)
{
    const char* const names[] = {"dune6k.jpg",
                                 "dune8k.jpg",
                                 "photo-2026-12-19-001.jpg",
                                 "harbour-restored.tif",
                                 "scan0001.tif",
                                 "scan0002.tif",
                                 "IMG_4711.CR2",
                                 "IMG_4712.CR2",
                                 "storm.bmp",
                                 "wood.psd",
                                 "a.png",
                                 "garden-party-1961.jpg",
                                 "wedding-album-page-14.jpg",
                                 "x.jpg",
                                 "grandmother-1952-final.tif",
                                 "grandmother-1952-restored-final.tif",
                                 "holiday-2026-dune-6000-final-print.jpg",
                                 "holiday-2026-dune-8000-final-print.jpg"};
    if (!QDir().mkpath(folder)) return false;
    for (const char* name : names) {
        QFile file(folder + QLatin1Char('/') + QLatin1String(name));
        if (!file.open(QIODevice::WriteOnly) || file.write("not an image\n") <= 0) return false;
    }
    return true;
}
constexpr int kNamesInFolder = 18;

// The tool tip the header shows over the column's title.
inline QString titleTip(QHeaderView* header, int column)
{
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                    header->height() / 2);
    QHelpEvent event(QEvent::ToolTip, at, header->viewport()->mapToGlobal(at));
    QApplication::sendEvent(header->viewport(), &event);
    const QString text = QToolTip::isVisible() ? QToolTip::text() : QString();
    QToolTip::hideText();
    return text;
}

// Waits (the columns are fitted a moment after the rows arrive) until the
// tree lists at least `rows` entries and its names show as above, then
// checks the titles. `what` names the dialog in the failures.
inline void expectNamesFirst(QTreeView* tree, int rows, const std::string& what)
{
    const QAbstractItemModel* model = tree->model();
    const auto listed = [&] { return model->rowCount(tree->rootIndex()); };
    EXPECT_TRUE(QTest::qWaitFor([&] { return listed() >= rows; }, 20000))
        << what << ": " << listed() << " entries listed, not " << rows;
    QHeaderView* header = tree->header();
    std::string cut;
    const auto namesWhole = [&] {
        cut.clear();
        // What each name shows, as drawn, past the icon: two different
        // names of one kind (one icon) never alike.
        QHash<QString, std::vector<std::pair<QImage, QString>>> shown;
        for (int row = 0; row < listed(); ++row) {
            const QModelIndex index = model->index(row, 0, tree->rootIndex());
            const QString name = index.data().toString();
            const int width = header->sectionSize(0);
            const int needs = tree->sizeHintForIndex(index).width();
            if (name.size() <= 24 && width < needs)
                cut += " \"" + name.toStdString() + "\" (" + std::to_string(needs) + " of " +
                       std::to_string(width) + " pixels)";
            const QRect cell = tree->visualRect(index);
            if (!tree->viewport()->rect().contains(cell)) continue;
            const int icon = tree->iconSize().isValid()
                                 ? tree->iconSize().width()
                                 : tree->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, tree);
            const QImage text = tree->viewport()->grab(cell.adjusted(icon + 4, 0, 0, 0)).toImage();
            auto& kind = shown[QFileInfo(name).suffix()];
            for (const auto& other : kind)
                if (other.first == text)
                    cut +=
                        " \"" + name.toStdString() + "\" reads like \"" + other.second.toStdString() + "\"";
            kind.emplace_back(text, name);
        }
        return cut.empty() && tree->horizontalScrollBar()->maximum() == 0;
    };
    EXPECT_TRUE(QTest::qWaitFor(namesWhole, 5000))
        << what << ": names cut:" << cut << "; " << tree->horizontalScrollBar()->maximum()
        << " pixels to scroll across a view " << tree->viewport()->width() << " wide";
    std::string columns;
    for (int column = 0; column < header->count(); ++column)
        if (!header->isSectionHidden(column))
            columns += " " + std::to_string(header->sectionSize(column)) + "/" +
                       std::to_string(header->sectionSizeHint(column));
    std::printf("[figures] %s: columns (width/title's width)%s px in a view of %d px\n", what.c_str(),
                columns.c_str(), tree->viewport()->width());
    for (int column = 0; column < header->count(); ++column) {
        if (header->isSectionHidden(column)) continue;
        const QString title = model->headerData(column, Qt::Horizontal).toString();
        if (header->sectionSize(column) >= header->sectionSizeHint(column)) continue;
        EXPECT_NE(column, 0) << what << ": the names' title is cut";
        EXPECT_EQ(titleTip(header, column), title)
            << what << ": \"" << title.toStdString() << "\" is cut (" << header->sectionSize(column) << " of "
            << header->sectionSizeHint(column) << " pixels) and its tool tip does not show it whole";
    }
}

} // namespace WholeProgram
