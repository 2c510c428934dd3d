// The program's life from start to end: the crash reporter, the application
// object, the style and the main window, the event loop, and their
// destruction in reverse order. `main` is one call of runLarkfen.
#pragma once

#include <functional>

class PluginUI;

namespace Qorva {

// Runs the program with the process's arguments and returns the event
// loop's exit code. onShown, when given, runs once inside the event loop
// after the window has been shown and registered for file-open requests.
int runLarkfen(int& argc, char** argv, const std::function<void(PluginUI&)>& onShown = {});

} // namespace Qorva
