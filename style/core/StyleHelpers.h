// The functions through which widgets all over the application choose how the
// style draws them: shape, style-following icons, editable combo boxes and the
// palette of colour-component frames.
#pragma once

#include "style/core/StyleConstants.h"

#include <QIcon>
#include <QString>

class QAbstractButton;
class QComboBox;
class QFrame;
class QWidget;

namespace Qorva {
namespace Style {

// Sets "qorvaShape"; a button with an icon also gets the icon's natural size
// (bounded by 512 x 512) as its icon size.
void setQorvaShape(QWidget* widget, const char* shape);
// Sets "qorvaShape" and "qorvaIcon" and the icon of the prefix (null when the
// files are missing); the icon size is not touched.
void setStyleIcon(QAbstractButton* button, const char* iconPrefix, const char* shape);
// Sets "qorvaIcon"; when the prefix has no files the button keeps its icon.
void setQorvaIcon(QAbstractButton* button, const char* iconPrefix);
// An absolute prefix gives the icon of its files as they stand; a relative one
// an icon that follows the application style.
QIcon iconByPrefix(const QString& prefix);
// QComboBox::setEditable, re-choosing the item delegate after the line edit
// changed, and without the completer when `completion` is false.
void setEditable(QComboBox* box, bool editable, bool completion);
// The sunken panel and colours of a frame that shows a colour component.
void setComponentPalette(QFrame* frame);

// Empty, or starting with "\", "/", ":" or "$", or a drive letter and ":".
bool isAbsoluteName(const QString& name);
// The icon built from the files `fullPrefix` + the state suffixes.
QIcon iconFromFiles(const QString& fullPrefix);

} // namespace Style
} // namespace Qorva
