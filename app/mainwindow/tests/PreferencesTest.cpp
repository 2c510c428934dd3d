// The preferences dialog from the window's Options command: what it shows of
// the stored values, what OK writes and where, that Default and Cancel write
// nothing, and the two preferences the window applies at once.
#include "app/mainwindow/OptionsUI.h"
#include "app/mainwindow/tests/WindowFixture.h"

#include "app/core/QorvaApplication.h"
#include "gui/kit/RollupBar.h"
#include "gui/values/QorvaParam.h"
#include "pixels/identity/AppVars.h"
#include "retouch/filterui/LarkfenForm.h"

#include <QSettings>
#include <QSignalSpy>

namespace {

using MainWindowTest::OnModal;
using Qorva::AppVars;
using Qorva::Document::Filters::LarkfenUI;

QSettings& settings()
{
    return MainWindowSupport::settings();
}

// Reads the organisation's own settings, apart from those settings() returns. A key that was never
// written comes back as an invalid QVariant, which the Cancel test relies on.
QVariant organisationValue(const QString& key)
{
    return QSettings(QSettings::UserScope, OptionsUI::organisationName(), QString()).value(key);
}

class Preferences : public MainWindowTest::WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        // The first test below turns SystemFileDialog on in these settings, and a value left there
        // would show up as a checked box in later ones. The temporary object writes the clearing
        // out when it is destroyed.
        QSettings(QSettings::UserScope, OptionsUI::organisationName(), QString()).clear();
    }
    // Opens the dialog through the window and lets act press its buttons.
    void runDialog(const std::function<void(OptionsUI*)>& act)
    {
        // The catcher is set up before showOption(), which returns after the dialog has closed.
        // act therefore has to end it with OK or Cancel.
        OnModal<OptionsUI> dialog(act);
        w->showOption();
        ASSERT_EQ(dialog.count, 1);
    }
};

TEST_F(Preferences, StoredValuesShowClampedAndOkWritesThemBack)
{
    // Ten percent lies below what the dialog offers: it shows 20, and OK stores 0.2 in place of
    // 0.1.
    settings().setValue(QStringLiteral("Tools/PenAlpha"), 0.1);
    settings().setValue(QStringLiteral("recentCount"), 7);
    settings().setValue(QStringLiteral("InitZoom"), true);
    runDialog([](OptionsUI* d) {
        EXPECT_EQ(d->windowFlags() & Qt::WindowType_Mask, Qt::Dialog);
        EXPECT_EQ(d->sliderOpacity->value(), 20);
        EXPECT_EQ(d->spinBoxOpacity->value(), 20);
        EXPECT_EQ(d->sboxRecent->value(), 7);
        EXPECT_TRUE(d->btnZoom100->isChecked());
        EXPECT_FALSE(d->btnZoomFit->isChecked());
        EXPECT_TRUE(d->chkLockTopPanel->isChecked());
        EXPECT_FALSE(d->chkSystemDlg->isChecked());
        // The slider and the spin box follow each other.
        d->spinBoxOpacity->setValue(45);
        EXPECT_EQ(d->sliderOpacity->value(), 45);
        d->sliderOpacity->setValue(20);
        EXPECT_EQ(d->spinBoxOpacity->value(), 20);
        d->chkSystemDlg->setChecked(true);
        d->btnOk->click();
    });
    EXPECT_DOUBLE_EQ(settings().value(QStringLiteral("Tools/PenAlpha")).toDouble(), 0.2);
    EXPECT_EQ(settings().value(QStringLiteral("recentCount")).toInt(), 7);
    EXPECT_TRUE(settings().value(QStringLiteral("InitZoom")).toBool());
    EXPECT_TRUE(settings().value(QStringLiteral("Topbar/LockPanel")).toBool());
    // The file dialogs of every program of the organisation read this one.
    EXPECT_TRUE(organisationValue(QStringLiteral("SystemFileDialog")).toBool());
    // The values are written out first, because the next object looks at the application's
    // settings on its own.
    settings().sync();
    QSettings application(QSettings::UserScope, OptionsUI::organisationName(), AppVars::applicationName());
    // With fallbacks on, contains() would also find the organisation's key, and the check that the
    // application does not hold it would fail.
    application.setFallbacksEnabled(false);
    EXPECT_FALSE(application.contains(QStringLiteral("SystemFileDialog")));
    EXPECT_TRUE(application.contains(QStringLiteral("recentCount")));
    // The opacity reached the filter.
    EXPECT_FLOAT_EQ(w->filter()->getParamValue(LarkfenUI::ParamPenAlpha).toFloat(), 0.2f);
}

TEST_F(Preferences, DefaultThenCancelWritesNothing)
{
    // All three differ from the defaults the dialog shows after the reset (60 percent, 10 files, a
    // locked panel), so a default written by mistake would change a stored value.
    settings().setValue(QStringLiteral("Tools/PenAlpha"), 0.9);
    settings().setValue(QStringLiteral("recentCount"), 25);
    settings().setValue(QStringLiteral("Topbar/LockPanel"), false);
    settings().sync();
    // The key list reveals added or removed entries, and the values read in the same order reveal
    // changed ones.
    const QStringList keys = settings().allKeys();
    QVariantList before;
    for (const QString& key : keys)
        before << settings().value(key);
    auto* app = qobject_cast<QorvaApplication*>(QCoreApplication::instance());
    const QString language = app->currentLanguage();
    QSignalSpy languages(app, &QorvaApplication::languageChanged);

    runDialog([](OptionsUI* d) {
        d->btnReset->click();
        EXPECT_EQ(d->langCombo->currentData().toString(), QStringLiteral("en"));
        EXPECT_TRUE(d->btnZoomFit->isChecked());
        EXPECT_EQ(d->sliderOpacity->value(), 60);
        EXPECT_EQ(d->spinBoxOpacity->value(), 60);
        EXPECT_EQ(d->sboxRecent->value(), 10);
        EXPECT_FALSE(d->chkSystemDlg->isChecked());
        EXPECT_TRUE(d->chkLockTopPanel->isChecked());
        d->btnCancel->click();
    });
    EXPECT_EQ(settings().allKeys(), keys);
    QVariantList after;
    for (const QString& key : keys)
        after << settings().value(key);
    EXPECT_EQ(after, before);
    EXPECT_FALSE(organisationValue(QStringLiteral("SystemFileDialog")).isValid());
    EXPECT_EQ(app->currentLanguage(), language);
    EXPECT_EQ(languages.count(), 0);
    // The stored value says unlocked, but it was set after the window had been built; Cancel does
    // not apply it to the bar.
    EXPECT_FALSE(w->topRollup->isRollupEnabled());
}

TEST_F(Preferences, OkSwitchesToTheChosenLanguage)
{
    auto* app = qobject_cast<QorvaApplication*>(QCoreApplication::instance());
    QSignalSpy languages(app, &QorvaApplication::languageChanged);
    QString chosen;
    runDialog([&chosen](OptionsUI* d) {
        // Without a second language there is nothing to switch to. The assertion leaves only this
        // handler, not the whole test.
        ASSERT_GE(d->langCombo->count(), 2);
        EXPECT_EQ(d->langCombo->currentData().toString(), QStringLiteral("en"));
        // Picks an entry other than the current one: the second if the first is selected,
        // otherwise the first.
        d->langCombo->setCurrentIndex(d->langCombo->currentIndex() == 0 ? 1 : 0);
        chosen = d->langCombo->currentData().toString();
        d->btnOk->click();
    });
    // Has to be an assertion that stops the test, since front() on an empty list is not allowed.
    ASSERT_EQ(languages.count(), 1);
    EXPECT_EQ(languages.front().front().toString(), chosen);
    EXPECT_EQ(app->currentLanguage(), chosen);
    // The application object outlives this test, so English is put back for those that follow.
    app->switchLanguage(QStringLiteral("en"));
}

TEST_F(Preferences, UnlockingTheControlPanelLetsTheTopBarRollUpAtOnce)
{
    ASSERT_FALSE(w->topRollup->isRollupEnabled()); // locked by default
    runDialog([](OptionsUI* d) {
        d->chkLockTopPanel->setChecked(false);
        d->btnOk->click();
    });
    EXPECT_TRUE(w->topRollup->isRollupEnabled());
    EXPECT_FALSE(settings().value(QStringLiteral("Topbar/LockPanel")).toBool());
    // The way back is checked in the same window: locking again takes effect at once as well.
    runDialog([](OptionsUI* d) {
        d->chkLockTopPanel->setChecked(true);
        d->btnOk->click();
    });
    EXPECT_FALSE(w->topRollup->isRollupEnabled());
}

TEST_F(Preferences, AnUnchangedOpacityLeavesTheFilterAlone)
{
    openPhoto(20, 10);
    LarkfenUI* larkfen = w->filter();
    ASSERT_TRUE(larkfen->setParamValue(LarkfenUI::ParamPenAlpha, QVariant(0.6)));
    // A panel value the filter would put back if it were told the opacity again.
    QorvaParam* panelAlpha = larkfen->form().toolsPenAlpha;
    // With signals blocked the panel shows 0.9 while the filter still holds 0.6. The earlier
    // blocking state is put back rather than simply switched off.
    const bool blocked = panelAlpha->blockSignals(true);
    panelAlpha->setDoubleValue(0.9);
    panelAlpha->blockSignals(blocked);
    runDialog([](OptionsUI* d) {
        EXPECT_EQ(d->sliderOpacity->value(), 60);
        d->btnOk->click();
    });
    // Had OK passed the unchanged 60 percent on to the filter, the panel would have returned to
    // 0.6.
    EXPECT_NEAR(panelAlpha->doubleValue(), 0.9, 1e-6);

    // The counterpart: a changed opacity does reach the filter, and the panel follows it from 0.9
    // to 0.8.
    runDialog([](OptionsUI* d) {
        d->spinBoxOpacity->setValue(80);
        d->btnOk->click();
    });
    EXPECT_FLOAT_EQ(larkfen->getParamValue(LarkfenUI::ParamPenAlpha).toFloat(), 0.8f);
    EXPECT_NEAR(panelAlpha->doubleValue(), 0.8, 1e-6);
}

} // namespace
