/*
 * Wraps one X connection that watches the whole screen and can feed it pointer input. The
 * constructor subscribes to top-level window changes and to damage on the root window, so this has
 * to happen before the programs of interest start. next turns the raw events into XEvent values,
 * and drain uses it to throw events away until the screen is calm. sync is the shared barrier that
 * makes sure the server has carried out earlier requests.
 */
#include "x_session.hpp"

#include <poll.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include <xcb/damage.h>
#include <xcb/xtest.h>

namespace quorvane::bench {
namespace {

template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;
// XCB allocates replies and events with malloc and leaves freeing them to the caller; a null reply
// is fine, as unique_ptr then calls no deleter.
template <class T>
Reply<T> own(T* reply) {
    return Reply<T>(reply, &std::free);
}

Rect rectOf(std::int16_t x, std::int16_t y, std::uint16_t w, std::uint16_t h) {
    return {x, y, w, h};
}

} // namespace

XSession::XSession(const std::string& display) {
    int screenNumber = 0;
    connection_ = xcb_connect(display.c_str(), &screenNumber);
    // xcb_connect returns a connection object even on failure, so the error has to be asked for,
    // and that object still has to be released.
    if (xcb_connection_has_error(connection_) != 0) {
        xcb_disconnect(connection_);
        throw std::runtime_error("cannot connect to X display " + display);
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    // The setup data lists the screens one after another without an index, so the iterator is
    // stepped to the one the display name selected.
    for (int i = 0; i < screenNumber; ++i) {
        xcb_screen_next(&screens);
    }
    root_ = screens.data->root;

    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection_, &xcb_damage_id);
    const xcb_query_extension_reply_t* xtest = xcb_get_extension_data(connection_, &xcb_test_id);
    if (damage == nullptr || damage->present == 0 || xtest == nullptr || xtest->present == 0) {
        throw std::runtime_error("the X server lacks the DAMAGE or XTEST extension");
    }
    // Extension event numbers are assigned by the server at run time; next adds this base to
    // recognise damage.
    damageEvent_ = damage->first_event;
    // The extension refuses requests until the client has told it which version it speaks.
    own(xcb_damage_query_version_reply(connection_, xcb_damage_query_version(connection_, 1, 1),
                                       nullptr));

    // Set on the root window, this mask reports the creation, mapping and configuring of its
    // direct children, whichever client owns them.
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
    // Raw rectangles report each drawing operation without the damage having to be subtracted
    // first. Damage on the root includes drawing in the windows below it, in screen coordinates.
    xcb_damage_create(connection_, xcb_generate_id(connection_), root_,
                      XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    // Without this wait, a program started right away could create its window before the server
    // had handled the subscription.
    sync();
}

XSession::~XSession() { xcb_disconnect(connection_); }

// Returns the next event of a known kind, or nothing once the deadline has passed. The queue is
// looked at before the clock, so an event already received is returned even after the deadline.
std::optional<XEvent> XSession::next(Clock::time_point deadline) {
    for (;;) {
        xcb_generic_event_t* raw = xcb_poll_for_event(connection_);
        if (raw == nullptr) {
            if (xcb_connection_has_error(connection_) != 0) {
                throw std::runtime_error("lost the X connection");
            }
            // Truncated to whole milliseconds: 0.4 ms left becomes 0 and is still waited for, with
            // the 1 added below keeping the poll from spinning at a zero timeout.
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() < 0) {
                return std::nullopt;
            }
            pollfd fd{xcb_get_file_descriptor(connection_), POLLIN, 0};
            // Wake at least every millisecond so a deadline is never overshot by much.
            poll(&fd, 1, static_cast<int>(std::min<long>(left.count() + 1, 1000)));
            continue;
        }
        XEvent event;
        // Stamped on this side when the event is taken from the queue, on the same clock as the
        // deadlines, not with the server's time.
        event.at = Clock::now();
        // Owned before the branches, so the ones that skip an event free it too.
        auto owned = own(raw);
        // The top bit only marks events sent by another client. X errors arrive here as type 0,
        // match no branch and are skipped.
        const std::uint8_t type = raw->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            const auto* e = reinterpret_cast<const xcb_create_notify_event_t*>(raw);
            if (e->parent != root_) {
                continue;
            }
            event.kind = XEvent::Kind::Create;
            event.window = e->window;
            event.overrideRedirect = e->override_redirect != 0;
            event.rect = rectOf(e->x, e->y, e->width, e->height);
        } else if (type == XCB_CONFIGURE_NOTIFY) {
            const auto* e = reinterpret_cast<const xcb_configure_notify_event_t*>(raw);
            event.kind = XEvent::Kind::Configure;
            event.window = e->window;
            event.rect = rectOf(e->x, e->y, e->width, e->height);
        } else if (type == XCB_MAP_NOTIFY) {
            const auto* e = reinterpret_cast<const xcb_map_notify_event_t*>(raw);
            event.kind = XEvent::Kind::Map;
            event.window = e->window;
            event.overrideRedirect = e->override_redirect != 0;
        } else if (type == damageEvent_ + XCB_DAMAGE_NOTIFY) {
            const auto* e = reinterpret_cast<const xcb_damage_notify_event_t*>(raw);
            event.kind = XEvent::Kind::Damage;
            event.rect = rectOf(e->area.x, e->area.y, e->area.width, e->area.height);
        } else {
            continue;
        }
        return event;
    }
}

// Each event restarts the quiet period, up to the limit in total.
void XSession::drain(Ms quiet, Ms limit) {
    const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(limit);
    for (;;) {
        const auto wait =
            std::min(end, Clock::now() + std::chrono::duration_cast<Clock::duration>(quiet));
        // The clock is checked as well because next hands out queued events past its deadline, so
        // a steady stream would otherwise keep this loop going.
        if (!next(wait) || Clock::now() >= end) {
            return;
        }
    }
}

std::optional<Rect> XSession::geometry(xcb_window_t window) {
    auto geo =
        own(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
    // A window's own x and y are relative to its parent, which may be a window manager's frame.
    // Translating its corner to the root gives the place on the screen.
    auto at = own(xcb_translate_coordinates_reply(
        connection_, xcb_translate_coordinates(connection_, window, root_, 0, 0), nullptr));
    // Either reply is null if the request failed, for example because the window has gone.
    if (!geo || !at) {
        return std::nullopt;
    }
    return rectOf(at->dst_x, at->dst_y, geo->width, geo->height);
}

std::vector<std::uint8_t> XSession::pixels(const Rect& area) {
    // Reads from the root, so the result is what the screen shows there, including other windows
    // on top. The bytes are in the server's own pixel layout; an empty vector means the request
    // failed.
    auto image = own(xcb_get_image_reply(
        connection_,
        xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_,
                      static_cast<std::int16_t>(area.x), static_cast<std::int16_t>(area.y),
                      static_cast<std::uint16_t>(area.width),
                      static_cast<std::uint16_t>(area.height), ~0U),
        nullptr));
    if (!image) {
        return {};
    }
    const std::uint8_t* data = xcb_get_image_data(image.get());
    // Copied out, since the data lies inside the reply, which is freed on return.
    return {data, data + xcb_get_image_data_length(image.get())};
}

void XSession::movePointer(int x, int y) {
    xcb_test_fake_input(connection_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_,
                        static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 0);
    // The pointer has arrived before this returns, so a click that follows lands at the new place.
    sync();
}

void XSession::clickButton1() {
    // Both halves are sent together, at the pointer's current position. Flushing sends them
    // without waiting for an answer, so the caller can begin watching for the effect at once.
    xcb_test_fake_input(connection_, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0,
                        0);
    xcb_test_fake_input(connection_, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0,
                        0);
    xcb_flush(connection_);
}

// The server handles a client's requests in order, so a reply to this cheap one shows that the
// earlier ones are done. Events arriving meanwhile stay queued for next.
void XSession::sync() {
    own(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}

} // namespace quorvane::bench
