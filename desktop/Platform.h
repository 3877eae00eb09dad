#pragma once

namespace quintavio {

// On a Wayland desktop an application cannot read the screen nor keep its window above
// the others. When the session also offers an X display (XWayland) and the user has not
// chosen a platform, this selects the X platform, so that the grabber and "Quadro sempre
// Sopra" work. Call it in main() before the application object is created.
void preferXcbOnWayland();

} // namespace quintavio
