#include "app/mainparts/MacMenuStrings.h"

#include "pixels/identity/AppVars.h"

#include <QCoreApplication>

namespace Qorva {

namespace {

// "QORVA Larkfen": the maker before the application's name.
QString product()
{
    return AppVars::companyName() + QLatin1Char(' ') + AppVars::applicationName();
}

// Where a language puts the product's name is its own: a translation that
// holds %1 places the application's name there itself; any other is followed
// by `tail`, the way the English words read.
QString placed(const QString& translation, const QString& tail)
{
    if (translation.contains(QLatin1String("%1"))) return translation.arg(AppVars::applicationName());
    return translation + tail;
}

} // namespace

// The texts are spelled out at each call (not passed through a variable) so
// that the translation tools find them with their contexts.
QString MacMenuStrings::BatchProcessing()
{
    return QCoreApplication::translate("MacMenu", "Batch processing...");
}
QString MacMenuStrings::ClearRecent()
{
    return QCoreApplication::translate("MacMenu", "Clear Recent");
}
QString MacMenuStrings::OpenRecent()
{
    return QCoreApplication::translate("OptionsUIClass", "Recent Files");
}
QString MacMenuStrings::Cancel()
{
    return QCoreApplication::translate("MacMenu", "Cancel");
}
QString MacMenuStrings::Preferences()
{
    return QCoreApplication::translate("MacMenu", "Preferences...");
}
QString MacMenuStrings::Site()
{
    return QCoreApplication::translate("MacMenu", "QORVA web-site");
}
QString MacMenuStrings::Help_menu()
{
    return QCoreApplication::translate("MacMenu", "&Help");
}
QString MacMenuStrings::Run()
{
    return QCoreApplication::translate("MacMenu", "&Run");
}
QString MacMenuStrings::Print()
{
    return QCoreApplication::translate("MacMenu", "&Print...");
}
QString MacMenuStrings::Save()
{
    return QCoreApplication::translate("MacMenu", "&Save...");
}
QString MacMenuStrings::Open()
{
    return QCoreApplication::translate("MacMenu", "&Open...");
}
QString MacMenuStrings::NewImg()
{
    return QCoreApplication::translate("MacMenu", "&New...");
}
QString MacMenuStrings::Apply()
{
    return QCoreApplication::translate("MacMenu", "Apply");
}
QString MacMenuStrings::Presets_Save()
{
    return QCoreApplication::translate("MacMenuBar", "Save preset...");
}
QString MacMenuStrings::Presets_Load()
{
    return QCoreApplication::translate("MacMenuBar", "Load preset...");
}
QString MacMenuStrings::Presets()
{
    return QCoreApplication::translate("MacMenuBar", "Presets");
}
QString MacMenuStrings::File()
{
    return QCoreApplication::translate("MacMenuBar", "File");
}

QString MacMenuStrings::Help_item()
{
    return product() + QLatin1Char(' ') + QCoreApplication::translate("MacMenu", "&help...");
}
QString MacMenuStrings::ProductWebPage()
{
    return QCoreApplication::translate("MacMenu", "%1 home page...").arg(product());
}
QString MacMenuStrings::Quit()
{
    // %1 is the application's name; the maker's name goes before it.
    return placed(QCoreApplication::translate("MacMenu", "Quit"), QLatin1Char(' ') + product());
}
QString MacMenuStrings::About()
{
    // %1 is the application's name, which follows the maker's name.
    return placed(QCoreApplication::translate("MacMenu", "About QORVA"),
                  QLatin1Char(' ') + AppVars::applicationName() + QStringLiteral("..."));
}

} // namespace Qorva
