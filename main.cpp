#include "app/Startup.h"
#include "desktop/Platform.h"

int main(int argc, char **argv)
{
    // The grabber and "Quadro sempre Sopra" need an X display: on a Wayland session
    // that also offers one (XWayland), run there.
    quintavio::preferXcbOnWayland();
    return quintavio::runQuintavio(argc, argv);
}
