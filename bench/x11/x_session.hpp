#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <xcb/xcb.h>

namespace quorvane::bench {

using Clock = std::chrono::steady_clock; // CLOCK_MONOTONIC
using Ms = std::chrono::duration<double, std::milli>;

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool intersects(const Rect& o) const noexcept {
        return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
    }
};

// One event from the server, stamped with the moment this process took it off the connection.
struct XEvent {
    enum class Kind { Create, Configure, Map, Damage, Other };
    Kind kind = Kind::Other;
    Clock::time_point at;
    xcb_window_t window = XCB_WINDOW_NONE;
    bool overrideRedirect = false;
    Rect rect; // the window's geometry (Create, Configure) or the damaged area (Damage), root
               // coordinates
};

// A connection to the benchmark's own X server that watches the whole screen: every top-level
// window's creation, geometry and mapping (SubstructureNotify on the root window), and every
// change of the screen's contents (a Damage object on the root window, which covers all its
// inferiors, so nothing drawn between a window's creation and our noticing it is missed).
class XSession {
public:
    explicit XSession(const std::string& display);
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    // The next event, or nothing once the deadline has passed.
    std::optional<XEvent> next(Clock::time_point deadline);

    // Reads events until none has come for `quiet`, or `limit` has passed.
    void drain(Ms quiet, Ms limit);

    // The window's position on the screen and its size.
    std::optional<Rect> geometry(xcb_window_t window);

    // The screen's pixels inside `area`, as the server holds them.
    std::vector<std::uint8_t> pixels(const Rect& area);

    // Real input through the XTEST extension, as a pointer device would send it.
    void movePointer(int x, int y);
    void clickButton1();

    // A round trip: everything sent so far has been handled by the server.
    void sync();

private:
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = XCB_WINDOW_NONE;
    std::uint8_t damageEvent_ = 0;
};

} // namespace quorvane::bench
