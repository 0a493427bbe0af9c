// Clicks at places in a window and times each click from the button's release
// to the CLIPBOARD selection getting its owner: the time a person waits before
// a paste would find the new text.
//
// Usage: click_watch WINDOW X Y [X Y ...]
//   clicks at each place in turn (pixels inside WINDOW), pausing between
//   clicks so that no two make a double-click, and prints one line for each:
//   "X Y MICROSECONDS", or "X Y timeout" when nothing owned the clipboard
//   within two seconds.
//
// The press is sent, and the program is given time to handle it, before the
// clock starts: the press's own work is not what a person waits for. Both
// buttons go through XTEST, as from a real mouse; the owner change comes as an
// XFixes event, so nothing polls while the program works.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Waits for the clipboard's next owner; false after two seconds.
bool WaitForOwnerChange(Display* display, int xfixesEvent) {
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(2);
    for (;;) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            // A program that clears the clipboard before it sets it gives
            // it to no owner first: that is not the new text yet.
            if (event.type == xfixesEvent + XFixesSelectionNotify &&
                reinterpret_cast<const XFixesSelectionNotifyEvent&>(event).owner != None) {
                return true;
            }
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, static_cast<int>(left.count()) + 1);
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 4 || argc % 2 != 0) {
        std::fprintf(stderr, "usage: click_watch WINDOW X Y [X Y ...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "click_watch: cannot open the display\n");
        return 1;
    }
    int xfixesEvent = 0;
    int xfixesError = 0;
    int xtest[4] = {};
    if (!XFixesQueryExtension(display, &xfixesEvent, &xfixesError) ||
        !XTestQueryExtension(display, &xtest[0], &xtest[1], &xtest[2], &xtest[3])) {
        std::fprintf(stderr, "click_watch: the X server lacks XFixes or XTEST\n");
        return 1;
    }
    const Window window = std::strtoul(argv[1], nullptr, 0);
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    XFixesSelectSelectionInput(display, DefaultRootWindow(display), clipboard,
                               XFixesSetSelectionOwnerNotifyMask);
    XSync(display, False);

    for (int i = 2; i + 1 < argc; i += 2) {
        const int x = std::atoi(argv[i]);
        const int y = std::atoi(argv[i + 1]);
        XWarpPointer(display, None, window, 0, 0, 0, 0, x, y);
        XSync(display, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XSync(display, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        // Whatever came before the release is not this click's answer.
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
        }
        const Clock::time_point released = Clock::now();
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        XFlush(display);
        if (WaitForOwnerChange(display, xfixesEvent)) {
            const auto us =
                std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - released);
            std::printf("%d %d %lld\n", x, y, static_cast<long long>(us.count()));
        } else {
            std::printf("%d %d timeout\n", x, y);
        }
        std::fflush(stdout);
        // Past the double-click interval before the next press.
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
    }
    XCloseDisplay(display);
    return 0;
}
