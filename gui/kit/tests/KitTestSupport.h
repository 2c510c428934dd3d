// Shared by the kit's tests: the application with the English translation
// loaded, a way to answer modal dialogs, and image comparison that leaves the
// actual and expected pictures next to the build on failure.
#pragma once

#include <QImage>
#include <QString>

#include <functional>

class QDialog;

namespace KitTest {

// Runs `ask` (which opens a modal dialog) and calls `act` on the dialog as
// soon as it shows; returns what `ask` returned.
int answerModal(const std::function<int()>& ask, const std::function<void(QDialog*)>& act);

// Largest per-channel difference of two images of the same size, or 256
// when the sizes differ; on a difference above `tolerance` both images are
// written to the build folder as <name>-actual.png and <name>-expected.png.
int compareImages(const QImage& actual, const QImage& expected, const QString& name, int tolerance);

// Share of pixels (0 .. 1) whose channels differ by more than
// `channelTolerance`, 1 when the sizes differ; above `maxShare` both images
// are written to the build folder as for compareImages.
double differingShare(const QImage& actual, const QImage& expected, const QString& name, int channelTolerance,
                      double maxShare);

// The reviewed picture <name>.png from the tests' data folder. With
// LARKFEN_UPDATE_PICTURES set, `actual` is written there first (for review).
QImage reviewedPicture(const QString& name, const QImage& actual);

} // namespace KitTest
