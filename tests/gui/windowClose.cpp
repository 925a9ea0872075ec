// Asks a window to close as a window manager does when the user closes it from its title bar:
// with a WM_DELETE_WINDOW message. The tests' virtual display runs no window manager.
#include <cstdio>
#include <cstdlib>

#include <X11/Xlib.h>

int main(int argc, char **argv)
{
  if (argc != 2) {
    std::fprintf(stderr, "usage: wm-close WINDOW-ID\n");
    return 2;
  }
  Display *display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "wm-close: cannot open the display\n");
    return 1;
  }
  const Window window = std::strtoul(argv[1], nullptr, 0);
  XEvent event = {};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  const Status sent = XSendEvent(display, window, False, NoEventMask, &event);
  XCloseDisplay(display);
  return sent ? 0 : 1;
}
