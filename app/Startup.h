#pragma once

#include <functional>

namespace quintavio {

class MainWindow;

// Runs the program: the application, the main window, the archive holder, the event
// loop. Returns the process exit status (1 when start-up failed).
int runQuintavio(int argc, char **argv);

// Start-up on an application that already exists: creates the main window (hidden) and
// the archive, binds the window's cells to the archive, opens it (every cursor on its
// last row), shows the window centred and hands it to `run` (the event loop). A failure on
// the way shows one error box, shows no window and gives status 1.
int startQuintavio(const std::function<void(MainWindow &)> &run);

} // namespace quintavio
