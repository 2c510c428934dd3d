// What each publisher shows in each of its states: the status line, the
// progress bar and 'Show'. The publishers share these looks; the states in
// which they differ (making an album, a published image without a link)
// are the cases that matter; and what each shows without its access keys.
#include "publish/dialog/Ui_publishui.h"
#include "publish/services/FacebookPublisher.h"
#include "publish/services/FlickrPublisher.h"
#include "publish/services/PicasaPublisher.h"
#include "publish/services/TumblrPublisher.h"
#include "publish/services/TwitterPublisher.h"

#include "TestImage.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

using namespace Qorva::Publish;

namespace {

// Opens SetState, the state and the form to the tests for whichever publisher is given, so a state
// can be entered directly without a service or a sign-in. A publisher used here must have these
// three names and a constructor that accepts a null pointer.
template <typename Publisher> class Stepping : public Publisher
{
public:
    Stepping() : Publisher(nullptr) {}
    using Publisher::form;
    using Publisher::SetState;
    using Publisher::state;
};

struct StepCase
{
    const char* name;
    // Held as an int because each publisher has its own state enum; expectSteps casts it back.
    int state;
    const char* text;
    bool progress;
    bool show; // 'Show' offered
};

// One dialog goes through all the cases in order, so each state must also undo what the one before
// it showed. For instance, a progress bar left visible by "uploading" would fail the "published"
// case after it. No image or link is ever set.
template <typename Publisher> void expectSteps(const std::vector<StepCase>& cases)
{
    Stepping<Publisher> dialog;
    for (const StepCase& c : cases) {
        dialog.SetState(typename Publisher::ePublisherState(c.state));
        EXPECT_EQ(dialog.form->textLabel->text().toStdString(), c.text) << c.name;
        // The dialog is never shown here, so isVisible() would be false for every widget.
        // isVisibleTo() tells whether the widget would appear if the dialog were shown.
        EXPECT_EQ(dialog.form->progressBar->isVisibleTo(&dialog), c.progress) << c.name;
        EXPECT_EQ(dialog.form->btnEdit->isVisibleTo(&dialog), c.show) << c.name;
        // The finish button needs no column in the table: it must be visible in Published and
        // hidden in every other state.
        EXPECT_EQ(dialog.form->btnFinish->isVisibleTo(&dialog), c.state == Publisher::Published) << c.name;
    }
}

// The expected text, not a state. The states are written with their class, as in P::Published, so
// the two names do not clash.
const char* const Published = "Image published. Press 'Show' to check it out";

} // namespace

TEST(PublisherSteps, FacebookMakesItsAlbumAsPartOfTheUploadAndShowsOnlyALink)
{
    using P = FacebookPublisher;
    // Creating an album reads "Uploading..." but has no progress bar; the bar comes only with the
    // upload itself. The Login case expects the missing-keys text, so this test needs an
    // installation without Facebook keys.
    expectSteps<P>(
        {{"preparing", P::Preparing, "Preparing image...", true, false},
         {"checking", P::CheckingToken, "Connecting...", false, false},
         {"albums", P::GettingAlbums, "Connecting...", false, false},
         {"ready", P::Ready, "Write something:", false, false},
         {"album", P::CreatingAlbum, "Uploading...", false, false},
         {"uploading", P::Uploading, "Uploading...", true, false},
         {"published without link", P::Published, Published, false, false},
         {"login", P::Login,
          "Publishing to Facebook is not set up: this installation has no access keys for Facebook, "
          "so you cannot log in.",
          false, false}});
}

TEST(PublisherSteps, PicasaSaysItMakesAnAlbumAndAlwaysOffersShow)
{
    using P = PicasaPublisher;
    // The default album is made during sign-in and keeps "Connecting...", while CreatingAlbum has
    // a text of its own. Published offers Show even though no link was set, unlike Facebook.
    expectSteps<P>({{"refreshing", P::RefreshingToken, "Connecting...", false, false},
                    {"default album", P::CreatingDefaultAlbum, "Connecting...", false, false},
                    {"album", P::CreatingAlbum, "Creating new album...", false, false},
                    {"preparing", P::Preparing, "Preparing image...", true, false},
                    {"uploading", P::Uploading, "Uploading...", true, false},
                    {"published without link", P::Published, Published, false, true}});
}

TEST(PublisherSteps, FlickrTumblrAndTwitterWaitOnTheServiceAsConnecting)
{
    // Flickr offers Show once published, while Tumblr and Twitter, just as much without a link
    // here, do not.
    expectSteps<FlickrPublisher>({{"frob", FlickrPublisher::GettingFrob, "Connecting...", false, false},
                                  {"token", FlickrPublisher::GettingToken, "Connecting...", false, false},
                                  {"published", FlickrPublisher::Published, Published, false, true}});
    expectSteps<TumblrPublisher>(
        {{"user data", TumblrPublisher::GettingUserData, "Connecting...", false, false},
         {"uploading", TumblrPublisher::Uploading, "Uploading...", true, false},
         {"published without link", TumblrPublisher::Published, Published, false, false}});
    expectSteps<TwitterPublisher>(
        {{"configuration", TwitterPublisher::GettingConfiguration, "Connecting...", false, false},
         {"preparing", TwitterPublisher::Preparing, "Preparing image...", true, false},
         {"published without link", TwitterPublisher::Published, Published, false, false}});
}

namespace {

// Shown as the main window shows it, with no configuration at all: the
// sign-in that the show starts ends in Login at once.
template <typename Publisher> void expectNoLoginWithoutKeys(const char* service)
{
    const auto image = PublishTest::noisyImage(32, 24);
    Stepping<Publisher> dialog;
    dialog.SetDataSource(typename Publisher::MetaDataPtr(), image);
    // Unlike expectSteps, this really shows the dialog, because showing it is what starts the
    // sign-in. It also lets isVisible() be used on the login button below.
    dialog.show();
    // A single arg() call fills both places, since it replaces every occurrence of the
    // lowest-numbered marker.
    const QString text =
        QString("Publishing to %1 is not set up: this installation has no access keys for %1, "
                "so you cannot log in.")
            .arg(service);
    // Returns as soon as the text appears; the five seconds are only the limit. The text found
    // instead is printed on failure.
    const bool said = QTest::qWaitFor([&] { return dialog.form->textLabel->text() == text; }, 5000);
    EXPECT_TRUE(said) << dialog.form->textLabel->text().toStdString();
    EXPECT_EQ(dialog.state, Publisher::Login) << service;
    QPushButton* login = dialog.form->btnLogin;
    EXPECT_TRUE(login->isVisible()) << service;
    EXPECT_FALSE(login->isEnabled()) << service;
    // A click on the button changes nothing.
    QTest::mouseClick(login, Qt::LeftButton);
    // Lets anything the click may have queued run before the state is checked again.
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.state, Publisher::Login) << service;
    EXPECT_EQ(dialog.form->textLabel->text(), text) << service;
    EXPECT_FALSE(login->isEnabled()) << service;
    dialog.close();
}

} // namespace

// Needs settings and a token store that hold no keys for these services; keys left there by
// another test would let a sign-in start. The name passed in is the one shown to the user, so
// PicasaPublisher is checked against "Google+".
TEST(PublisherSteps, WithoutItsKeysEveryPublisherDisablesLoginAndSaysWhy)
{
    expectNoLoginWithoutKeys<FacebookPublisher>("Facebook");
    expectNoLoginWithoutKeys<FlickrPublisher>("Flickr");
    expectNoLoginWithoutKeys<PicasaPublisher>("Google+");
    expectNoLoginWithoutKeys<TumblrPublisher>("Tumblr");
    expectNoLoginWithoutKeys<TwitterPublisher>("Twitter");
}
