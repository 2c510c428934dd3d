// Shared by the kit's tests: the application with the English translation
// loaded, a way to answer modal dialogs, and image comparison that leaves the
// actual and expected pictures next to the build on failure.
#pragma once

#include "style/core/tests/PictureCompare.h"

#include <QImage>
#include <QString>

#include <functional>

class QDialog;

namespace KitTest {

using PictureTest::compareImages;
using PictureTest::differingShare;
using PictureTest::reviewedPicture;

// Runs `ask` (which opens a modal dialog) and calls `act` on the dialog as
// soon as it shows; returns what `ask` returned.
int answerModal(const std::function<int()>& ask, const std::function<void(QDialog*)>& act);

} // namespace KitTest
