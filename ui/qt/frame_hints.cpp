/*
 * Edits two properties of the native window over Qt's own xcb connection: atom names are resolved
 * first, then one atom is added to the window's state list and the resize bits are cleared from
 * the Motif hints already there. A step whose atom or reply is missing returns early and leaves
 * its property as it was.
 */
#include "frame_hints.hpp"

#include <QGuiApplication>
#include <QWidget>

// Only an X11 window manager reads these hints; elsewhere there is nothing to set.
#if defined(QUORVANE_X11) && QT_CONFIG(xcb)

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <xcb/xcb.h>

namespace quorvane::ui::qt {
namespace {

// _MOTIF_WM_HINTS: five 32-bit fields, of which these bits matter here.
constexpr std::uint32_t kMotifHintsFunctions = 1U << 0;
constexpr std::uint32_t kMotifHintsDecorations = 1U << 1;
// Same value as kMotifHintsDecorations, but for another field: this one is cleared in hints[1],
// that one is tested in hints[0].
constexpr std::uint32_t kMotifFunctionResize = 1U << 1;
constexpr std::uint32_t kMotifDecorationResizeHandle = 1U << 2;
constexpr std::uint32_t kMotifFieldCount = 5;

// XCB_ATOM_NONE marks a name that could not be resolved; each user checks for it before sending a
// request.
struct Atoms {
    xcb_atom_t state = XCB_ATOM_NONE;
    xcb_atom_t skipTaskbar = XCB_ATOM_NONE;
    xcb_atom_t motifHints = XCB_ATOM_NONE;
};

Atoms internAtoms(xcb_connection_t* connection) {
    static constexpr std::array<const char*, 3> kNames{
        "_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR", "_MOTIF_WM_HINTS"};
    // Every request goes out before any answer is awaited: one round trip to the server.
    std::array<xcb_intern_atom_cookie_t, kNames.size()> cookies{};
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        // The 0 lets the server create a name it does not know yet, so only a failed request ends
        // as XCB_ATOM_NONE.
        cookies[i] = xcb_intern_atom(connection, 0,
                                     static_cast<std::uint16_t>(std::strlen(kNames[i])), kNames[i]);
    }
    std::array<xcb_atom_t, kNames.size()> atoms{};
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookies[i], nullptr);
        atoms[i] = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
    }
    return {atoms[0], atoms[1], atoms[2]};
}

void skipTaskbar(xcb_connection_t* connection, xcb_window_t window, const Atoms& atoms) {
    if (atoms.state == XCB_ATOM_NONE || atoms.skipTaskbar == XCB_ATOM_NONE) {
        return;
    }
    // Appended, so whatever state Qt has already put there stays.
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, window, atoms.state, XCB_ATOM_ATOM, 32, 1,
                        &atoms.skipTaskbar);
}

void withoutResizing(xcb_connection_t* connection, xcb_window_t window, const Atoms& atoms) {
    if (atoms.motifHints == XCB_ATOM_NONE) {
        return;
    }
    const xcb_get_property_cookie_t cookie = xcb_get_property(
        connection, 0, window, atoms.motifHints, atoms.motifHints, 0, kMotifFieldCount);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    if (reply == nullptr) {
        return;
    }
    std::array<std::uint32_t, kMotifFieldCount> hints{};
    // A missing property comes back with format 0, and one of another type with no value, so
    // neither is taken for hints.
    const bool complete = reply->format == 32 && reply->value_len == kMotifFieldCount;
    if (complete) {
        std::memcpy(hints.data(), xcb_get_property_value(reply), sizeof hints);
    }
    // The value lies inside the reply, so it is freed only after the copy.
    std::free(reply);
    if (!complete) {
        return;
    }
    // A field counts only when its flag is set. Functions 0x26 become 0x24: resize goes, the other
    // bits stay.
    if ((hints[0] & kMotifHintsFunctions) != 0U) {
        hints[1] &= ~kMotifFunctionResize;
    }
    if ((hints[0] & kMotifHintsDecorations) != 0U) {
        hints[2] &= ~kMotifDecorationResizeHandle;
    }
    // All five fields are replaced, which is why the untouched ones were read first.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atoms.motifHints,
                        atoms.motifHints, 32, kMotifFieldCount, hints.data());
}

} // namespace

void applyFixedFrameHints(QWidget& window) {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr) {
        return;
    }
    const auto id = static_cast<xcb_window_t>(window.winId());
    const Atoms atoms = internAtoms(connection);
    skipTaskbar(connection, id, atoms);
    withoutResizing(connection, id, atoms);
    // xcb only buffers requests, and no reply is awaited after the last change.
    xcb_flush(connection);
}

} // namespace quorvane::ui::qt

#else

namespace quorvane::ui::qt {

void applyFixedFrameHints(QWidget&) {}

} // namespace quorvane::ui::qt

#endif
