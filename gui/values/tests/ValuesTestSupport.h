// Shared by the value-widget tests: the application under the application's
// own style with its settings in a private home, mouse helpers, answering
// modal dialogs, image comparison and the reviewed pictures.
#pragma once

#include "style/core/tests/PictureCompare.h"

#include <QImage>
#include <QPoint>
#include <QString>

#include <functional>

class QDialog;
class QWidget;

namespace ValuesTest {

using PictureTest::compareImages;
using PictureTest::differingShare;
using PictureTest::reviewedPicture;

// Shows the widget as a top-level window and waits until it is exposed.
void showAndWait(QWidget* widget);

// Runs `ask` (which opens a modal dialog, at once or queued) and calls `act`
// on the dialog as it shows; returns once the dialog has closed again, and
// fails the test where none opens.
void answerModal(const std::function<void()>& ask, const std::function<void(QDialog*)>& act);

// The widget as it paints itself, in ARGB32.
QImage grab(QWidget* widget);

} // namespace ValuesTest
