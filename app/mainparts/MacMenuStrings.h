// The translatable texts of the standard menu entries, shared by every action
// set and menu of the shell.
#pragma once

#include <QString>

namespace Qorva {

// Static functions only. Each looks its text up again at every call, so a
// language switch shows at once without any cache to refresh.
class MacMenuStrings
{
public:
    MacMenuStrings() = delete;

    static QString BatchProcessing();
    static QString ClearRecent();
    static QString OpenRecent();
    static QString Cancel();
    static QString Preferences();
    static QString Site();
    static QString Help_menu();
    static QString Run();
    static QString Print();
    static QString Save();
    static QString Open();
    static QString NewImg();
    static QString Apply();
    static QString Presets_Save();
    static QString Presets_Load();
    static QString Presets();
    static QString File();
    // The four below name the product: the maker and the application.
    static QString Help_item();
    static QString ProductWebPage();
    static QString Quit();
    static QString About();
};

} // namespace Qorva
