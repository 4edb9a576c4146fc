#include "app/platform/WindowActivation.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace pelk {
namespace {

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t result = reply != nullptr ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return result;
}

// The window manager reads a new _NET_STARTUP_ID of a mapped window as a request to activate it at the
// time the id carries, as it does for a window that maps with one.
void setStartupId(QWidget* window, const QString& startupId) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) return;
    xcb_connection_t* connection = x11->connection();
    const QByteArray id = startupId.toUtf8();
    const xcb_atom_t property = atom(connection, "_NET_STARTUP_ID");
    const xcb_atom_t utf8 = atom(connection, "UTF8_STRING");
    if (property == XCB_ATOM_NONE || utf8 == XCB_ATOM_NONE) return;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()),
                        property, utf8, 8, static_cast<uint32_t>(id.size()), id.constData());
    xcb_flush(connection);
}

}  // namespace

void WindowActivation::activate(QWidget* window, const QString& startupId) {
    if (!startupId.isEmpty()) {
        const QString platform = QGuiApplication::platformName();
        if (platform == QLatin1String("xcb")) {
            setStartupId(window, startupId);
        } else if (platform.startsWith(QLatin1String("wayland"))) {
            // Qt's Wayland client hands this token to the compositor with the next activation.
            qputenv("XDG_ACTIVATION_TOKEN", startupId.toUtf8());
        }
    }
    window->raise();
    window->activateWindow();
}

}  // namespace pelk
