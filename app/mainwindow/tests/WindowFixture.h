// A main window with a small photograph open in it, for the tests of the
// commands that need a document: the strokes file, print and publish.
#pragma once

#include "app/mainwindow/PluginUI.h"
#include "app/mainwindow/tests/MainWindowTestSupport.h"

#include "pixels/core/ChannelTypes.h"
#include "pixels/store/ChannelOperations.h"
#include "pixels/store/DataChannel.h"
#include "retouch/filterui/LarkfenUI.h"

#include <QCoreApplication>
#include <QFileOpenEvent>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace MainWindowTest {

// Settings are cleared before the window is made, so the window starts from defaults and not from
// what an earlier test stored. Derived tests call openPhoto when they need a document and compare
// stroke maps as plain bytes, with mapOf and bytesOf as inverses of each other.
class WindowFixture : public ::testing::Test
{
public:
    static std::vector<unsigned char> bytesOf(const Qorva::DataStorage::DataChannel& map)
    {
        // Rows are packed without padding, so pixel (x, y) is at y * width + x.
        std::vector<unsigned char> bytes(std::size_t(map.width()) * std::size_t(map.height()));
        if (!bytes.empty())
            Qorva::DataStorage::getData(map, map.bounds(), bytes.data(), unsigned(map.width()));
        return bytes;
    }
    static Qorva::DataStorage::DataChannel mapOf(int width, int height,
                                                 const std::vector<unsigned char>& bytes)
    {
        Qorva::DataStorage::DataChannel map(Qorva::SizeT<int>(width, height),
                                            Qorva::DataStorage::ChannelTypeUInt8);
        // The vector must hold at least width * height bytes; its size is not checked here.
        Qorva::DataStorage::setData(map, map.bounds(), bytes.data(), unsigned(width));
        return map;
    }

protected:
    void SetUp() override
    {
        clearSettings();
        ASSERT_TRUE(folder.isValid());
        w.reset(new PluginUI);
        w->show();
        QCoreApplication::processEvents();
    }
    // The window goes first, while the folder with its open photograph still exists.
    void TearDown() override { w.reset(); }

    // Left half red, right half blue.
    QString photo(const QString& name, int width, int height)
    {
        QImage image(width, height, QImage::Format_RGB32);
        // The halves split at the whole number width / 2: with a width of 5, columns 0 and 1 are
        // red and 2 to 4 blue.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixel(x, y, x < width / 2 ? qRgb(220, 20, 20) : qRgb(20, 20, 220));
        const QString path = folder.path() + QLatin1Char('/') + name;
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }
    void openPhoto(int width = 60, int height = 40, const QString& name = QStringLiteral("photo.png"))
    {
        // The event queue takes ownership of a posted event, so it must come from new. Delivery
        // may only start the loading, hence the wait of up to a minute before the document is
        // checked.
        QCoreApplication::postEvent(w.get(), new QFileOpenEvent(photo(name, width, height)));
        QCoreApplication::processEvents();
        ASSERT_TRUE(QTest::qWaitFor([] { return !PluginUI::isLoading(); }, 60000));
        ASSERT_NE(w->workSpace().CurrentDocument().get(), nullptr);
        ASSERT_TRUE(w->workSpace().Filter().get() != nullptr);
    }
    // This is the filter's own map and not a copy, so it shows later changes; strokeBytes takes a
    // snapshot.
    const Qorva::DataStorage::DataChannel& strokeMap() const { return w->filter()->strokeMap; }
    std::vector<unsigned char> strokeBytes() const { return bytesOf(strokeMap()); }

    QTemporaryDir folder;
    std::unique_ptr<PluginUI> w;
};

} // namespace MainWindowTest
