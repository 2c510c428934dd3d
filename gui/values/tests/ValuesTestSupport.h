// Shared by the value-widget tests: the application under the application's
// own style with its settings in a private home, mouse helpers, answering
// modal dialogs, image comparison and the reviewed pictures.
#pragma once

#include <QImage>
#include <QPoint>
#include <QString>

#include <functional>

class QDialog;
class QWidget;

namespace ValuesTest {

// Shows the widget as a top-level window and waits until it is exposed.
void showAndWait(QWidget* widget);

// Runs `ask` (which opens a modal dialog) and calls `act` on the active modal
// dialog as soon as it shows; a test timer finds it.
void answerModal(const std::function<void()>& ask, const std::function<void(QDialog*)>& act);

// Largest per-channel difference of two images, 256 when the sizes differ; on
// a difference above `tolerance` both are written next to the build as
// <name>-actual.png and <name>-expected.png.
int compareImages(const QImage& actual, const QImage& expected, const QString& name, int tolerance);

// Share of pixels (0 .. 1) whose channels differ by more than
// `channelTolerance`, 1 when the sizes differ; above `maxShare` both images
// are written next to the build as for compareImages.
double differingShare(const QImage& actual, const QImage& expected, const QString& name, int channelTolerance,
                      double maxShare);

// The reviewed picture <name>.png of the tests' data folder. With
// LARKFEN_UPDATE_PICTURES set, `actual` is written there first (for review).
QImage reviewedPicture(const QString& name, const QImage& actual);

// The widget as it paints itself, in ARGB32.
QImage grab(QWidget* widget);

} // namespace ValuesTest
