/*
 * Fills the preferences form from two settings stores, the program's own and an organisation-wide
 * one that holds just the system file dialog choice, and writes both back on OK. The constructor
 * reads each value with a fallback for a store that lacks it, and the reset slot puts those same
 * fallbacks into the widgets. The opacity is a fraction in the store and a percentage on screen,
 * converted once in each direction. The language goes to the application object instead of being
 * stored here.
 */
#include "app/mainwindow/OptionsUI.h"

#include "app/core/QorvaApplication.h"
#include "app/mainwindow/MainWindowSupport.h"
#include "pixels/identity/AppVars.h"

#include <QPalette>
#include <QSettings>

#include <cmath>

namespace {

const QString kInitZoom = QStringLiteral("InitZoom");
const QString kPenAlpha = QStringLiteral("Tools/PenAlpha");
const QString kRecentCount = QStringLiteral("recentCount");
const QString kSystemFileDialog = QStringLiteral("SystemFileDialog");
const QString kLockPanel = QStringLiteral("Topbar/LockPanel");

QorvaApplication* application()
{
    // Null when there is no application object or it is of another class, so callers test the
    // result before using it.
    return qobject_cast<QorvaApplication*>(QCoreApplication::instance());
}

} // namespace

QString OptionsUI::organisationName()
{
    return Qorva::AppVars::companyName();
}

OptionsUI::OptionsUI(QWidget* parent) : QDialog(parent, Qt::Dialog)
{
    setupUi(this);
    auto* zoomGroup = new QButtonGroup(this);
    zoomGroup->setExclusive(true);
    zoomGroup->addButton(btnZoomFit);
    zoomGroup->addButton(btnZoom100);

    QPalette palette = line->palette();
    palette.setColor(QPalette::All, QPalette::WindowText, QColor(160, 160, 160));
    line->setPalette(palette);

    if (QorvaApplication* app = application()) app->fillLangList(langCombo);

    const QSettings& settings = MainWindowSupport::settings();
    const bool initZoom = settings.value(kInitZoom, false).toBool();
    btnZoom100->setChecked(initZoom);
    btnZoomFit->setChecked(!initZoom);

    const double alpha = settings.value(kPenAlpha, 0.6).toDouble();
    // The ranges come before the values: both widgets start with Qt's range of 0 to 99, which
    // would cut a stored 100 to 99.
    sliderOpacity->setRange(20, 100);
    spinBoxOpacity->setRange(20, 100);
    // Rounded, not truncated: 0.29 * 100 is slightly below 29 in binary floating point, and a
    // plain cast would show 28.
    const int percent = int(std::lround(alpha * 100));
    sliderOpacity->setValue(percent);
    spinBoxOpacity->setValue(percent);
    // Each widget drives the other. The loop ends because the spin box emits valueChanged only
    // when its value really changes.
    connect(sliderOpacity, &QSlider::valueChanged, spinBoxOpacity, &QSpinBox::setValue);
    connect(spinBoxOpacity, QOverload<int>::of(&QSpinBox::valueChanged), sliderOpacity,
            QOverload<int>::of(&Qorva::GUI::SkinnedSlider::setValue));

    sboxRecent->setRange(5, 30);
    sboxRecent->setSingleStep(5);
    sboxRecent->setValue(settings.value(kRecentCount, 10).toInt());

    const QSettings organisation(QSettings::UserScope, organisationName(), QString());
    chkSystemDlg->setChecked(organisation.value(kSystemFileDialog, false).toBool());
    chkLockTopPanel->setChecked(settings.value(kLockPanel, true).toBool());

    adjustSize();
    // The dialog now follows its layout's size hint and cannot be resized by hand.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void OptionsUI::on_btnOk_clicked()
{
    // Called also when the language is the one in use: the application
    // decides whether anything is to be reloaded.
    if (QorvaApplication* app = application())
        app->switchLanguage(langCombo->itemData(langCombo->currentIndex(), Qt::UserRole).toString());

    QSettings& settings = MainWindowSupport::settings();
    settings.setValue(kInitZoom, btnZoom100->isChecked());
    settings.setValue(kPenAlpha, sliderOpacity->value() / 100.0);
    settings.setValue(kRecentCount, sboxRecent->value());
    QSettings organisation(QSettings::UserScope, organisationName(), QString());
    organisation.setValue(kSystemFileDialog, chkSystemDlg->isChecked());
    settings.setValue(kLockPanel, chkLockTopPanel->isChecked());
    accept();
}

void OptionsUI::on_btnCancel_clicked()
{
    reject();
}

void OptionsUI::on_btnReset_clicked()
{
    // findData gives -1 when the list has no such entry, which leaves the box without a selection.
    langCombo->setCurrentIndex(langCombo->findData(QStringLiteral("en")));
    btnZoomFit->setChecked(true);
    sliderOpacity->setValue(60);
    sboxRecent->setValue(10);
    chkSystemDlg->setChecked(false);
    chkLockTopPanel->setChecked(true);
}
