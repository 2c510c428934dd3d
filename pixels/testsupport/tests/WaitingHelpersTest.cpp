// The test kit's helpers that wait on an application offscreen: a dialog
// handed to the test as it shows, even one that its own work closes at once;
// a file dialog answered with the path it gives back; and a settle that fails
// aloud.
#include "pixels/testsupport/GuiTestStart.h"
#include "pixels/testsupport/OnModal.h"
#include "pixels/testsupport/Settle.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>

#if defined(__SANITIZE_ADDRESS__)
// The offscreen platform leaves its screen behind when the application is
// destroyed, and the font configuration keeps a cache block the leak checker
// cannot see freed; neither is ours to release.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\nleak:libfontconfig.so\n";
}
#endif

namespace Qorva {
namespace TestSupport {
namespace {

TEST(OnModal, ADialogThatItsWorkClosesAtOnceIsCountedAndHandedOverOpen)
{
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Batch"));
    QStringList seen;
    OnModal<QDialog> modal([&](QDialog* d) { seen << d->windowTitle(); });
    for (int run = 1; run <= 2; ++run) {
        // The work's end is queued before the dialog even shows.
        QMetaObject::invokeMethod(&dialog, "accept", Qt::QueuedConnection);
        EXPECT_EQ(dialog.exec(), QDialog::Accepted);
        EXPECT_EQ(modal.count, run);
    }
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Batch"), QStringLiteral("Batch")}));
}

TEST(OnModal, OnlyModalDialogsOfItsTypeCountAndItsActionAnswersThem)
{
    OnModal<QMessageBox> boxes([](QMessageBox* b) { b->button(QMessageBox::Ok)->click(); });
    QMessageBox modeless(QMessageBox::Information, QStringLiteral("Note"), QStringLiteral("shown"));
    modeless.setModal(false);
    modeless.show();
    QDialog other;
    QMetaObject::invokeMethod(&other, "reject", Qt::QueuedConnection);
    other.exec();
    EXPECT_EQ(boxes.count, 0);

    EXPECT_EQ(QMessageBox::information(nullptr, QStringLiteral("Note"), QStringLiteral("asked")),
              QMessageBox::Ok);
    EXPECT_EQ(boxes.count, 1);
}

TEST(WatchModals, EndsOnceItsActionAnswersTrueOrWithItsOwner)
{
    QStringList seen;
    const auto run = [](const char* title) {
        QDialog dialog;
        dialog.setWindowTitle(QLatin1String(title));
        QMetaObject::invokeMethod(&dialog, "reject", Qt::QueuedConnection);
        dialog.exec();
    };
    auto owner = std::make_unique<QObject>();
    watchModals<QDialog>(
        [&](QDialog* d) {
            seen << d->windowTitle();
            // One of the type that the action itself opens is not handed over.
            if (d->windowTitle() == QLatin1String("one")) run("inner");
            return d->windowTitle() == QLatin1String("two");
        },
        owner.get());
    for (const char* title : {"one", "two", "three"})
        run(title);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return owner->children().isEmpty(); }, 10000))
        << "the ended watch stays";

    watchModals<QDialog>(
        [&](QDialog* d) {
            seen << d->windowTitle();
            return false;
        },
        owner.get());
    run("four");
    owner.reset();
    run("five");
    EXPECT_EQ(seen.mid(2), QStringList{QStringLiteral("four")});
}

TEST(SelectInFileDialog, TheDialogGivesThePathBackAlsoOnceItsNameFieldHasTheFocus)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("one"))));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("two"))));
    const QString target = dir.filePath(QStringLiteral("two/chosen.txt"));
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    for (const bool focused : {false, true}) {
        SCOPED_TRACE(focused ? "name field focused" : "dialog just shown");
        OnModal<QFileDialog> chooser([&](QFileDialog* d) {
            if (focused) {
                // As once the window system has made the dialog active.
                QApplication::setActiveWindow(d);
                EXPECT_TRUE(QTest::qWaitFor(
                    [] { return qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr; }, 10000));
            }
            if (selectInFileDialog(d, target))
                static_cast<QDialog*>(d)->done(QDialog::Accepted);
            else
                d->reject();
        });
        // Proposed: a name in another folder.
        EXPECT_EQ(QFileDialog::getOpenFileName(nullptr, QStringLiteral("Open"),
                                               dir.filePath(QStringLiteral("one/proposed.txt")), QString(),
                                               nullptr, QFileDialog::DontUseNativeDialog),
                  target);
        EXPECT_EQ(chooser.count, 1);
    }
}

TEST(Settle, ReturnsOnceSettledAndFailsNamingWhatAndHowLongOtherwise)
{
    int looks = 0;
    EXPECT_TRUE(Settle(
        "the counter", [&] { return ++looks == 3; }, /*pauseMs=*/1));
    EXPECT_EQ(looks, 3);
    EXPECT_NONFATAL_FAILURE(Settle(
                                "the spinner", [] { return false; }, /*pauseMs=*/5, /*timeoutMs=*/50),
                            "the spinner did not settle in ");
}

} // namespace
} // namespace TestSupport
} // namespace Qorva

int main(int argc, char** argv)
{
    if (!Qorva::TestSupport::StartGuiTests(&argc, argv)) return RUN_ALL_TESTS();
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
