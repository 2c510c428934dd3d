// Free helpers that the shell and the views share: the save-changes question,
// button images found by a name prefix, the texts and hints of the standard
// buttons and a few window helpers.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

class QAbstractButton;
class QToolButton;
class QWidget;

namespace Qorva {
namespace GUI {

// The standard buttons whose texts setCommonText knows; 0 and values above 13
// clear the texts.
enum CommonButton
{
    CommonNone = 0,
    CommonOpenImage = 1,
    CommonSaveImage = 2,
    CommonPrint = 3,
    CommonHelp = 4,
    CommonAbout = 5,
    CommonApply = 6,
    CommonPreferences = 7,
    CommonRun = 8,
    CommonUndo = 9,
    CommonRedo = 10,
    CommonHomePage = 11,
    CommonBatchProcessing = 12,
    CommonShare = 13,
};

// Asks whether to save the changes of one document (named when `name` is not
// empty). Returns QMessageBox::Save, QMessageBox::Discard or, when the dialog
// was closed or cancelled, QMessageBox::Cancel.
int askSaveChanges(QWidget* parent, const QString& name);
// The same question for several documents, each with a check box. On Save the
// vector keeps only the checked entries, in the list's sorted order; with
// fewer than two entries the single question is asked.
int askSaveChanges(QWidget* parent, std::vector<std::pair<QString, const void*>>& documents);

// The icon of the button images prefix + "-normal.png", "-pressed.png",
// "-hot.png", "-disabled.png" and "-pressed-disabled.png".
QIcon iconByPrefix(const QString& prefix);
// ":/png/Resources/" + name, else ":/png/" + name; null when neither exists.
QPixmap loadPixmapForButton(const QString& name);
// The prefix's icon and the shared bare-icon tool-button style.
void initButton(QToolButton* button, const char* prefix);
// Clears the text and sets the tool tip and the status tip (a rich-text hint)
// of a standard button; a null button is left alone.
void setCommonText(QAbstractButton* button, CommonButton kind);
// Title bar with system menu, minimise and maximise buttons; no window type.
void fixWindowFlags(QWidget* widget);
// Windows take the application's icon on this platform: nothing to do.
void fixWindowIcon(QWidget* widget);
// Printing goes through Qt's print dialog here, so there is no list to offer.
QStringList printerNames();
// Kept for the callers of the interface; resources are listed by Qt's tools.
void dumpResourcesNames();

} // namespace GUI
} // namespace Qorva
