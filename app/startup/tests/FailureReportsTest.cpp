// The program as a user meets its failures, on the virtual display with real
// clicks and keys: a batch over a folder of photographs with an unreadable
// file among them ends with a report of what was and was not processed, and
// why the files after it were skipped; a file that is empty or not a
// picture, and a save into a place that cannot be written, are named in
// their messages with what is wrong; and a publish dialog without its
// service's keys offers no Login that does nothing; a Run refused for an
// empty or too large selection, a Local Run walled in by exclusions, or a
// Clone Stamp without a source, says why in the language of the interface,
// however it was started, in a box where no line holds a lone character,
// which stands over the window wherever the window is.
#include "DataView/GPU/Viewport/FastViewport.h"
#include "DataView/ImageWindow/ImageWindowWidget.h"
#include "app/batchui/LrkBatchUI.h"
#include "app/batchui/Ui_LrkBatchUIClass.h"
#include "app/mainwindow/PluginUI.h"
#include "app/mainwindow/TActionWrapper.h"
#include "app/mainwindow/TLarkfenActionSet.h"
#include "app/startup/tests/OnScreen.h"
#include "app/startup/tests/WholeProgramTestSupport.h"
#include "filedialog/dialog/QorvaFileDialog.h"
#include "gui/controls/PowerParam.h"
#include "gui/docking/ToolPalette.h"
#include "publish/dialog/PublishDialog.h"
#include "publish/menu/PublishMenu.h"
#include "retouch/filter/LarkfenToolTable.h"
#include "retouch/filterui/LarkfenUI.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

using namespace Qorva;

void click(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

// What the window manager does for a dialog that opens or closes, on a
// display without one: the window gets the focus, so that its shortcuts and
// fields take the keys.
void focus(QWidget& window)
{
    QApplication::setActiveWindow(&window);
    QCoreApplication::processEvents();
}

// Replaces what a line edit holds by typing.
void type(QLineEdit* edit, const QString& text)
{
    focus(*edit->window());
    edit->setFocus(Qt::MouseFocusReason);
    click(edit);
    QTest::keyClick(edit, Qt::Key_End);
    for (int guard = 0; !edit->text().isEmpty() && guard < 1000; ++guard)
        QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

// The next message box's text, answered with OK by a click.
void answerNextBox(QObject* owner, QString& text)
{
    WholeProgram::watchModal<QMessageBox>(owner, [&text](QMessageBox* box) {
        text = box->text();
        if (QAbstractButton* ok = box->button(QMessageBox::Ok)) click(ok);
        return true;
    });
}

// The next message box's text and the informative text under it, answered
// with OK by a click.
void answerNextBox(QObject* owner, QString& text, QString& informative)
{
    WholeProgram::watchModal<QMessageBox>(owner, [&text, &informative](QMessageBox* box) {
        text = box->text();
        informative = box->informativeText();
        if (QAbstractButton* ok = box->button(QMessageBox::Ok)) click(ok);
        return true;
    });
}

// The next file dialog gets the path typed into its name field, and Return.
void typeIntoFileDialog(QObject* owner, const QString& path)
{
    WholeProgram::watchModal<Document::FileFormat::QorvaFileDialog>(
        owner, [path](Document::FileFormat::QorvaFileDialog* d) {
            type(d->lineEdit(), path);
            QTest::keyClick(d->lineEdit(), Qt::Key_Return);
            return true;
        });
}

QString backgrounds()
{
    const QString root =
        qEnvironmentVariable("LARKFEN_BACKGROUNDS", QStringLiteral("/usr/share/backgrounds"));
    return root + QStringLiteral("/mate/nature/");
}

// A photograph of the desktop backgrounds at a size the batch goes through quickly.
bool smallCopy(const QString& from, const QString& to)
{
    const QImage photo(from);
    return !photo.isNull() && photo.scaled(160, 100).save(to, "JPEG", 90);
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

class FailureReports : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        WholeProgram::usePrivateHome(home.path());
        photo = home.filePath(QStringLiteral("start.jpg"));
        if (!smallCopy(backgrounds() + QStringLiteral("Wood.jpg"), photo))
            GTEST_SKIP() << "no photograph of the mate-backgrounds package installed";
    }

    // Runs the program on the start photograph; drive ends by quitting.
    void run(const std::function<void(PluginUI&)>& drive) { WholeProgram::runOnPhotograph(photo, drive); }

    QTemporaryDir home;
    QString photo;
};

TEST_F(FailureReports, ABatchWithAnUnreadableFileReportsWhatWasAndWasNotProcessed)
{
    // Six files, the second random bytes: the folder stops there.
    const QString source = home.filePath(QStringLiteral("photos"));
    const QString target = home.filePath(QStringLiteral("results"));
    ASSERT_TRUE(QDir().mkpath(source) && QDir().mkpath(target));
    const char* const names[] = {"Aqua", "Dune", "Garden", "Storm", "Wood"};
    for (const char* name : names)
        ASSERT_TRUE(smallCopy(backgrounds() + QLatin1String(name) + QStringLiteral(".jpg"),
                              source + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".jpg")))
            << name;
    QByteArray noise(4096, '\0');
    for (char& c : noise)
        c = char(QRandomGenerator::global()->bounded(256));
    ASSERT_TRUE(writeBytes(source + QStringLiteral("/Broken.jpg"), noise));
    // The strokes file: a marked square in the middle.
    const QString strokes = home.filePath(QStringLiteral("marks.larkfen"));
    {
        QImage marks(160, 100, QImage::Format_Indexed8);
        QVector<QRgb> colours(256);
        for (int i = 0; i < 256; ++i)
            colours[i] = qRgb(i, i, i);
        marks.setColorTable(colours);
        marks.fill(0);
        for (int y = 40; y < 60; ++y)
            for (int x = 70; x < 90; ++x)
                marks.setPixel(x, y, 1);
        ASSERT_TRUE(marks.save(strokes, "PNG"));
    }

    QString report, why;
    run([&](PluginUI& w) {
        WholeProgram::watchModal<LrkBatchUI>(&w, [&](LrkBatchUI* dialog) {
            Ui_LrkBatchUIClass* form = dialog->form();
            type(form->editSource, source);
            type(form->editTarget, target);
            type(form->editMask, strokes);
            // "PNG, Original Bit Depth", the last entry.
            form->comboSaveAs->setFocus();
            for (int guard = 0;
                 form->comboSaveAs->currentIndex() != form->comboSaveAs->count() - 1 && guard < 8; ++guard)
                QTest::keyClick(form->comboSaveAs, Qt::Key_Down);
            click(form->btnOk);
            return true;
        });
        answerNextBox(&w, report, why);
        // The batch runs inside the click, in the dialogs' loops.
        click(w.btnBatch);
        WAIT_FOR(!report.isEmpty());
    });

    const QString broken = QFileInfo(source + QStringLiteral("/Broken.jpg")).canonicalFilePath();
    const QStringList lines = report.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 4) << report.toStdString();
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" '%1'").arg(broken))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains(broken)) << lines[1].toStdString();
    EXPECT_EQ(lines[2], QStringLiteral("Processed 1 of 6 files: Aqua.jpg"));
    EXPECT_EQ(lines[3],
              QStringLiteral("Not processed: Broken.jpg, Dune.jpg, Garden.jpg, Storm.jpg, Wood.jpg"));
    // Under it, why the good files after the broken one were left.
    EXPECT_EQ(why, QStringLiteral("Skipped because Broken.jpg, before them in their folder, could not be "
                                  "read: Dune.jpg, Garden.jpg, Storm.jpg, Wood.jpg"));
    // What the report says was written is there, and nothing else.
    EXPECT_EQ(QDir(target).entryList(QDir::Files), QStringList{QStringLiteral("Aqua.png")});
    EXPECT_FALSE(QImage(target + QStringLiteral("/Aqua.png")).isNull());
}

TEST_F(FailureReports, FilesThatCannotBeOpenedOrSavedAreNamedWithWhatIsWrong)
{
    const QString empty = home.filePath(QStringLiteral("empty.jpg"));
    const QString text = home.filePath(QStringLiteral("notes.tif"));
    ASSERT_TRUE(writeBytes(empty, QByteArray()));
    ASSERT_TRUE(writeBytes(text, "a shopping list, not a picture\n"));
    // A folder nobody can write in, root included: its parent is a file.
    const QString blocking = home.filePath(QStringLiteral("report.txt"));
    ASSERT_TRUE(writeBytes(blocking, "a file, not a folder"));

    QStringList opened;
    QString saved;
    run([&](PluginUI& w) {
        for (const QString& path : {empty, text}) {
            typeIntoFileDialog(&w, path);
            QString message;
            answerNextBox(&w, message);
            focus(w);
            QTest::keyClick(w.windowHandle(), Qt::Key_O, Qt::ControlModifier);
            WAIT_FOR(!message.isEmpty() && !PluginUI::isLoading());
            opened << message;
        }

        typeIntoFileDialog(&w, blocking + QStringLiteral("/result.png"));
        answerNextBox(&w, saved);
        focus(w);
        QTest::keyClick(w.windowHandle(), Qt::Key_S, Qt::ControlModifier);
        WAIT_FOR(!saved.isEmpty() && !PluginUI::isSaving());
    });

    ASSERT_EQ(opened.size(), 2);
    const QString badFormat = QStringLiteral("Bad File Format");
    EXPECT_EQ(opened[0],
              QStringLiteral("%1\nThe file '%2' is empty (0 bytes), so there is no picture in it. It "
                             "may have been copied or downloaded incompletely.")
                  .arg(badFormat, empty));
    EXPECT_EQ(opened[1],
              QStringLiteral("%1\nThe file '%2' is not a picture in a format this program can open, "
                             "or it is damaged. Its name may not match what it contains.")
                  .arg(badFormat, text));
    const QStringList lines = saved.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2) << saved.toStdString();
    EXPECT_EQ(lines[1], QStringLiteral("'%1' is a file, not a folder, so 'result.png' cannot be saved there. "
                                       "Choose another folder.")
                            .arg(blocking));
}

TEST_F(FailureReports, PublishingWithoutTheServicesKeysOffersNoLogin)
{
    QString status;
    bool loginEnabled = true, loginShown = false;
    run([&](PluginUI& w) {
        GUI::PublishMenu* menu = w.publishMenu();
        ASSERT_NE(menu, nullptr);
        WholeProgram::watchModal<Publish::PublishDialog>(&w, [&](Publish::PublishDialog* dialog) {
            auto* form = dialog->findChild<QPushButton*>(QStringLiteral("btnLogin"));
            auto* label = dialog->findChild<QLabel*>(QStringLiteral("textLabel"));
            if (!form || !label) return false;
            // The sign-in begins 50 ms after the dialog shows and ends at once.
            if (!QTest::qWaitFor([&] { return label->text().contains(QStringLiteral("not set up")); }, 5000))
                ADD_FAILURE() << "the status line still reads " << label->text().toStdString();
            status = label->text();
            loginShown = form->isVisible();
            loginEnabled = form->isEnabled();
            click(form);
            click(dialog->findChild<QPushButton*>(QStringLiteral("btnCancel")));
            return true;
        });
        QTimer::singleShot(300, menu, [menu] {
            if (menu->popup->isVisible()) click(menu->flickrButton);
        });
        click(w.btnShare);
        WAIT_FOR(!status.isEmpty());
    });
    EXPECT_EQ(status,
              QStringLiteral("Publishing to Flickr is not set up: this installation has no access keys "
                             "for Flickr, so you cannot log in."));
    EXPECT_TRUE(loginShown);
    EXPECT_FALSE(loginEnabled);
}

// --- A Run that is refused ------------------------------------------------

using WholeProgram::placeWindow;
using WholeProgram::settled;

struct Language
{
    const char* code;
    const char* name;
};

void PrintTo(const Language& l, std::ostream* os)
{
    *os << l.code;
}

class RefusedRun : public testing::TestWithParam<Language>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        WholeProgram::usePrivateHome(home.path());
        WholeProgram::storeSetting(home.path(), "LangNo", QLatin1String(GetParam().code));
        QImage picture(320, 200, QImage::Format_RGB32);
        quint32 noise = 777;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                noise = noise * 1664525u + 1013904223u;
                const int grain = int(noise >> 26);
                picture.setPixel(x, y,
                                 qRgb((x / 9 * 17 + grain) & 255, (y / 6 * 13 + grain) & 255, 70 + grain));
            }
        photo = home.filePath(QStringLiteral("street.png"));
        ASSERT_TRUE(picture.save(photo));
    }

    // The lines the box's text is laid out in, as its label shows them.
    static QStringList shownLines(QMessageBox* box)
    {
        QStringList lines;
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (!label) return lines;
        // A label whose text can be selected lays it out in a document of its own.
        if (auto* document = label->findChild<QTextDocument*>()) {
            for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
                for (int i = 0; block.layout() && i < block.layout()->lineCount(); ++i) {
                    const QTextLine line = block.layout()->lineAt(i);
                    lines << block.text().mid(line.textStart(), line.textLength());
                }
        }
        return lines;
    }

    // Where Qt centres a box over the window, on the screen: a box of one
    // short line that has the window as parent, as the strokes file's read
    // error has.
    static QPoint boxCentreOver(PluginUI& w)
    {
        QPoint centre;
        TestSupport::OnModal<QMessageBox> onBox([&](QMessageBox* box) {
            centre = settled(box).center();
            box->accept();
        });
        QMessageBox plain(QMessageBox::Warning, QString(), QStringLiteral("Short."), QMessageBox::Ok, &w);
        plain.exec();
        return centre;
    }

    // The text of the box that `start` brings up, closed by Return; empty
    // when none shows. The document must be the one it was: a refusal
    // changes nothing. Once the box stands as the screen shows it, no line
    // of its text holds a lone character, and the box, narrowed to its text
    // or not, stands centred where a box over the window stands (`centre`).
    static QString refusal(PluginUI& w, const std::function<void()>& start, const QPoint& centre)
    {
        QString text;
        int boxes = 0;
        TestSupport::OnModal<QMessageBox> onBox([&](QMessageBox* box) {
            ++boxes;
            text = box->text();
            const QRect shown = settled(box);
            const QStringList lines = shownLines(box);
            EXPECT_FALSE(lines.isEmpty()) << text.toStdString();
            for (const QString& line : lines)
                EXPECT_GT(line.trimmed().size(), 1) << lines.join(QLatin1Char('|')).toStdString();
            const QPoint shownCentre = shown.center();
            EXPECT_LE(std::abs(shownCentre.x() - centre.x()), 2)
                << shownCentre.x() << " against " << centre.x() << ", width " << shown.width();
            EXPECT_LE(std::abs(shownCentre.y() - centre.y()), 2)
                << shownCentre.y() << " against " << centre.y() << ", height " << shown.height();
            QApplication::setActiveWindow(box);
            QTest::keyClick(box->windowHandle(), Qt::Key_Return);
        });
        const Document::DocumentData* before = w.workSpace().CurrentDocument().get();
        focus(w);
        start();
        (void)QTest::qWaitFor([&] { return boxes > 0 && !QApplication::activeModalWidget(); },
                              WholeProgram::kWait);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return w.workSpace().BusyMode() == Document::BusyIdle && !w.workSpace().InTransaction() &&
                       !w.actionSet()->runAction()->isChecked();
            },
            WholeProgram::kWait));
        EXPECT_EQ(boxes, boxes > 0 ? 1 : 0);
        EXPECT_EQ(w.workSpace().CurrentDocument().get(), before) << text.toStdString();
        return text;
    }

    // A stroke of the current pen tool along the image row at y, done once
    // the pen's worker has taken up all of it and the document holds what it
    // changed. The worker may not have begun the stroke when the release
    // returns, so an idle workspace alone does not say it is done: a Run
    // started then waits for the stroke, which changes the document under it.
    static void stroke(PluginUI& w, double y, double fromX, double toX)
    {
        GPU::FastViewport* viewport = w.imageWindow()->MasterFastViewport();
        const auto send = [&](QEvent::Type kind, double x, Qt::MouseButton changed, Qt::MouseButtons held) {
            WholeProgram::sendMouseAtImage(viewport, kind, x, y, changed, held);
        };
        send(QEvent::MouseMove, fromX, Qt::NoButton, Qt::NoButton);
        send(QEvent::MouseButtonPress, fromX, Qt::LeftButton, Qt::LeftButton);
        for (int step = 1; step <= 20; ++step) {
            send(QEvent::MouseMove, fromX + (toX - fromX) * step / 20.0, Qt::NoButton, Qt::LeftButton);
            QCoreApplication::processEvents();
        }
        send(QEvent::MouseButtonRelease, toX, Qt::LeftButton, Qt::NoButton);
        WAIT_FOR(!w.filter()->JobInProcessing() && w.workSpace().BusyMode() == Document::BusyIdle &&
                 !w.workSpace().InTransaction());
    }

    // The pen's size set with the bracket keys, to the multiple of 5 at or
    // over `size`.
    static void penSize(PluginUI& w, int size)
    {
        auto* pen = w.filter()->MakePropertyUI()->findChild<PowerParam*>(QStringLiteral("toolsPenSize"));
        ASSERT_NE(pen, nullptr);
        for (int guard = 0; pen->intValue() < size && guard < 200; ++guard)
            QTest::keyClick(w.windowHandle(), Qt::Key_BracketRight);
        for (int guard = 0; pen->intValue() > size && guard < 200; ++guard)
            QTest::keyClick(w.windowHandle(), Qt::Key_BracketLeft);
        WAIT_FOR(pen->intValue() >= size && pen->intValue() < size + 5);
    }

    // The palette's button of the tool, clicked.
    static void chooseTool(PluginUI& w, int toolId)
    {
        QAction* tool = nullptr;
        for (QAction* action : w.toolPalette()->actions())
            if (!action->isSeparator() && action->data().toInt() == toolId) tool = action;
        ASSERT_NE(tool, nullptr) << toolId;
        QWidget* button = w.toolPalette()->widgetForAction(tool);
        ASSERT_NE(button, nullptr) << toolId;
        WAIT_FOR(button->isVisible());
        click(button);
        WAIT_FOR(tool->isChecked());
    }

    QTemporaryDir home;
    QString photo;
};

// 320 x 200, nothing marked, then one stroke 150 wide along the middle (3/4
// of the picture): Ctrl+R, the Run menu's entry and the Run button each show
// the reason. Then all of it excluded but a spot, clicked with Local Run: no
// patch to take; and clicked with the Clone Stamp, which has no source yet.
// Every text the catalogue's: in English the catalogue's English, not the
// source text, and in the other languages neither. The window stands away
// from the centre of the 1600 x 1200 screen, at 1024 x 768 in its top left
// corner, then moved right and down to its bottom right corner, where every
// box of the window stands over it.
TEST_P(RefusedRun, EveryWayToRunSaysWhyItIsRefused)
{
    const auto translated = [](const char* english) {
        return QCoreApplication::translate("Larkfen", english);
    };
    // Each refusal's source text and what the English catalogue shows for it.
    const struct
    {
        const char* source;
        const char* english;
    } refusals[] = {
        {"No selection, please check the area for retouching", "Please select an area to retouch."},
        {"Free area is too small, please reduce the checks or protects",
         "Selection area is too large! Please reduce selection."},
        {"Can not find a suitable patch, the boundary is blocked by a forbidden stroke",
         "Cannot find a patch for restoration, the area is protected with the Exclusion Tool. "},
    };
    const char* const noSource =
        "Select an image source: hold down the Option-key and then click on the area.";
    QStringList expected, shown;
    QString noSourceShown;
    WholeProgram::runOnPhotograph(photo, [&](PluginUI& w) {
        noSourceShown = QCoreApplication::translate("Brushes", noSource);
        EXPECT_NE(noSourceShown, QLatin1String(noSource));
        for (const auto& refusal : refusals) {
            expected << translated(refusal.source);
            EXPECT_NE(expected.last(), QLatin1String(refusal.source));
            if (QLatin1String(GetParam().code) == QLatin1String("en")) {
                EXPECT_EQ(expected.last(), QLatin1String(refusal.english));
            } else {
                EXPECT_NE(expected.last(), QLatin1String(refusal.english));
            }
        }
        const auto byKey = [&] { QTest::keyClick(w.windowHandle(), Qt::Key_R, Qt::ControlModifier); };
        const auto byMenu = [&] {
            TLarkfenActionSet& set = *w.actionSet();
            QMenuBar* bar = set.menuBar();
            QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                              bar->actionGeometry(set.runMenu()->menuAction()).center());
            ASSERT_TRUE(QTest::qWaitFor([&] { return set.runMenu()->isVisible(); }, WholeProgram::kWait));
            QTest::mouseClick(set.runMenu(), Qt::LeftButton, Qt::NoModifier,
                              set.runMenu()->actionGeometry(set.runMenuItem()).center());
        };
        const auto byButton = [&] { click(w.btnRun); };

        // Room for the window at the second place, and for the widest box
        // centred over it there: a box the screen's edge pushes aside would
        // not show whether it is centred over the window.
        const QSize size(1024, 768);
        const QPoint moved(560, 420);
        const QRect screen = w.screen()->availableGeometry();
        ASSERT_TRUE(screen.contains(QRect(moved, size)))
            << "a screen of " << screen.width() << "x" << screen.height() << ", too small for the window at "
            << moved.x() << "," << moved.y();
        placeWindow(w, QPoint(0, 0), size);
        ASSERT_FALSE(testing::Test::HasFatalFailure());
        QPoint centre = boxCentreOver(w);
        shown << refusal(w, byKey, centre);
        ASSERT_FALSE(testing::Test::HasFatalFailure());

        focus(w);
        QTest::keyClick(w.windowHandle(), Qt::Key_B);
        penSize(w, 150);
        ASSERT_FALSE(testing::Test::HasFatalFailure());
        stroke(w, 100, 0, 320);
        ASSERT_FALSE(testing::Test::HasFatalFailure());
        for (const auto& start : {std::function<void()>(byKey), std::function<void()>(byMenu)}) {
            shown << refusal(w, start, centre);
            ASSERT_FALSE(testing::Test::HasFatalFailure());
        }
        placeWindow(w, moved, size);
        ASSERT_FALSE(testing::Test::HasFatalFailure());
        centre = boxCentreOver(w);
        shown << refusal(w, byButton, centre);
        ASSERT_FALSE(testing::Test::HasFatalFailure());

        // Local Run is one of the advanced tools.
        focus(w);
        QTest::keyClick(w.windowHandle(), Qt::Key_2, Qt::ControlModifier);
        chooseTool(w, Document::Filters::ToolExclusion);
        ASSERT_FALSE(testing::Test::HasFatalFailure());
        penSize(w, 250);
        ASSERT_FALSE(testing::Test::HasFatalFailure());
        for (const double y : {40.0, 160.0})
            stroke(w, y, -100, 420);
        ASSERT_FALSE(testing::Test::HasFatalFailure());
        focus(w);
        QTest::keyClick(w.windowHandle(), Qt::Key_B);
        penSize(w, 20);
        ASSERT_FALSE(testing::Test::HasFatalFailure());
        stroke(w, 100, 150, 170);
        ASSERT_FALSE(testing::Test::HasFatalFailure());
        focus(w);
        QTest::keyClick(w.windowHandle(), Qt::Key_L);
        GPU::FastViewport* viewport = w.imageWindow()->MasterFastViewport();
        const PointT<double> spot = viewport->Image2Viewport(PointT<double>(160, 100));
        const auto clickSpot = [&] {
            QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(int(spot.x), int(spot.y)));
        };
        shown << refusal(w, clickSpot, centre);
        ASSERT_FALSE(testing::Test::HasFatalFailure());

        chooseTool(w, Document::Filters::ToolCloneStamp);
        ASSERT_FALSE(testing::Test::HasFatalFailure());
        shown << refusal(w, clickSpot, centre);
    });
    const QStringList want{expected.value(0), expected.value(1), expected.value(1),
                           expected.value(1), expected.value(2), noSourceShown};
    EXPECT_EQ(shown.join(QLatin1Char('|')).toStdString(), want.join(QLatin1Char('|')).toStdString());
}

INSTANTIATE_TEST_SUITE_P(Languages, RefusedRun,
                         ::testing::Values(Language{"en", "English"}, Language{"de", "German"},
                                           Language{"jp", "Japanese"}, Language{"fr", "French"}),
                         [](const ::testing::TestParamInfo<Language>& info) { return info.param.name; });

} // namespace
