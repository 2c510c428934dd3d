// Answering the modal boxes and choosers that the batch dialogs open.
#pragma once

#include <QString>

#include <functional>

class QDialog;

namespace BatchUiTest {

// Runs ask; each message box or file chooser that shows meanwhile is handed to act.
// Returns the last one's window title, empty when none showed.
QString answerModal(const std::function<void()>& ask, const std::function<void(QDialog*)>& act);

} // namespace BatchUiTest
