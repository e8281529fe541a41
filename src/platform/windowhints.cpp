// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/windowhints.h"

#include <xcb/xcb.h>
#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <utility>

namespace platform {
namespace {

// Both names are sent before either answer is awaited: one round trip.
std::pair<xcb_atom_t, xcb_atom_t> atoms(xcb_connection_t* c, const char* first, const char* second) {
    // The 0 asks the server to create a missing atom, so a name nobody has used yet still gets
    // one.
    const xcb_intern_atom_cookie_t cookies[2] = {xcb_intern_atom(c, 0, uint16_t(qstrlen(first)), first),
                                                 xcb_intern_atom(c, 0, uint16_t(qstrlen(second)), second)};
    // A request that fails leaves its entry at XCB_ATOM_NONE, which the caller has to check.
    xcb_atom_t result[2] = {XCB_ATOM_NONE, XCB_ATOM_NONE};
    for (int i = 0; i < 2; ++i) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookies[i], nullptr);
        if (reply) result[i] = reply->atom;
        free(reply);
    }
    return {result[0], result[1]};
}

xcb_connection_t* x11Connection() {
    // The native X11 interface exists only under this platform plug-in; callers take null to mean
    // that there is no X server to talk to.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// Sees the X events before Qt handles them; Qt already listens to the
// property changes of its own windows.
class FrameExtentsWatch : public QObject, public QAbstractNativeEventFilter {
public:
    FrameExtentsWatch(xcb_connection_t* c, QWidget* window, std::function<void()> changed)
        : connection_(c), window_(window), changed_(std::move(changed)) {
        // The name is resolved when the first property change comes, so that
        // start-up does not wait for the server's answer.
        static const char name[] = "_NET_FRAME_EXTENTS";
        // The length leaves out the terminating zero: sizeof gives 19, the name has 18 characters.
        cookie_ = xcb_intern_atom(c, 0, uint16_t(sizeof name - 1), name);
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~FrameExtentsWatch() override {
        QCoreApplication::instance()->removeNativeEventFilter(this);
        // A reply that was never fetched has to be discarded, or xcb would keep it for the life of
        // the connection.
        if (!resolved_) xcb_discard_reply(connection_, cookie_.sequence);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* ev = static_cast<const xcb_generic_event_t*>(message);
        // The top bit of response_type marks an event sent by another client; masking it off lets
        // 156 (28 + 128) match PropertyNotify, 28, as well.
        if ((ev->response_type & 0x7f) != XCB_PROPERTY_NOTIFY || !window_) return false;
        const auto* pe = static_cast<const xcb_property_notify_event_t*>(message);
        // internalWinId does not create a native window as winId would; it gives 0 while there is
        // none, hence the second test.
        if (pe->window != xcb_window_t(window_->internalWinId()) || pe->window == 0) return false;
        // Tested last, because the first call may wait for the server's reply; events of other
        // windows never cause that wait.
        if (pe->atom != frameExtentsAtom()) return false;
        // Qt marks its frame margins stale when it handles this event; the
        // report runs after that.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Checked again because the window may be destroyed between queuing and running.
                // If the watch itself goes first, Qt drops the queued call, since the watch is its
                // context object.
                if (window_) changed_();
            },
            Qt::QueuedConnection);
        // False passes the event on, so Qt still handles it.
        return false;
    }

private:
    xcb_atom_t frameExtentsAtom() {
        if (!resolved_) {
            // Set before the reply is fetched, since a cookie can be redeemed only once; after a
            // failure the atom stays XCB_ATOM_NONE and is not asked for again.
            resolved_ = true;
            xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection_, cookie_, nullptr);
            atom_ = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
            free(reply);
        }
        return atom_;
    }

    xcb_connection_t* connection_;
    QPointer<QWidget> window_;
    std::function<void()> changed_;
    xcb_intern_atom_cookie_t cookie_{};
    bool resolved_ = false;
    xcb_atom_t atom_ = XCB_ATOM_NONE;
};

}  // namespace

std::unique_ptr<QObject> watchFrameExtents(QWidget* window, std::function<void()> changed) {
    xcb_connection_t* c = window ? x11Connection() : nullptr;
    // A plain object stands in, so the caller gets a non-null pointer on every platform.
    if (!c) return std::make_unique<QObject>();
    return std::make_unique<FrameExtentsWatch>(c, window, std::move(changed));
}

void setSkipTaskbar(QWidget* window) {
    xcb_connection_t* c = window ? x11Connection() : nullptr;
    if (!c) return;
    // winId creates the native window if there is none yet.
    const xcb_window_t w = xcb_window_t(window->winId());
    const auto [state, skip] = atoms(c, "_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR");
    if (state == XCB_ATOM_NONE || skip == XCB_ATOM_NONE) return;
    // A window manager that has not managed the window yet reads the property;
    // one that has takes the request (add = 1, from a normal application = 1).
    xcb_change_property(c, XCB_PROP_MODE_APPEND, w, state, XCB_ATOM_ATOM, 32, 1, &skip);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_client_message_event_t msg{};
    msg.response_type = XCB_CLIENT_MESSAGE;
    // Format 32 makes the payload five 32-bit values; those not set below stay zero from the
    // initialisation, so no second property is named.
    msg.format = 32;
    msg.window = w;
    msg.type = state;
    msg.data.data32[0] = 1;
    msg.data.data32[1] = skip;
    msg.data.data32[3] = 1;
    xcb_send_event(c, 0, screen->root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&msg));
    // xcb buffers requests, so without the flush these could wait until something else sends the
    // buffer.
    xcb_flush(c);
}

std::optional<QPoint> shownPlace(QWidget* window) {
    if (!window) return std::nullopt;
    xcb_connection_t* c = x11Connection();
    if (!c) return window->geometry().topLeft();
    // Checked before winId, which would otherwise create the window merely to ask for its place.
    if (!window->testAttribute(Qt::WA_WState_Created)) return std::nullopt;
    const auto w = xcb_window_t(window->winId());
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_get_window_attributes_cookie_t state = xcb_get_window_attributes(c, w);
    // Translates the window's own (0, 0) to root coordinates, so the result holds even when the
    // window sits inside a frame window. Both requests go out before either reply is awaited.
    const xcb_translate_coordinates_cookie_t place = xcb_translate_coordinates(c, w, screen->root, 0, 0);
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(c, state, nullptr);
    xcb_translate_coordinates_reply_t* translated = xcb_translate_coordinates_reply(c, place, nullptr);
    std::optional<QPoint> shown;
    // Viewable requires that all ancestors are mapped too, so a window inside a frame that is not
    // mapped yet yields nothing.
    if (attributes && translated && attributes->map_state == XCB_MAP_STATE_VIEWABLE)
        shown = QPoint(translated->dst_x, translated->dst_y);
    free(attributes);
    free(translated);
    return shown;
}

}  // namespace platform
