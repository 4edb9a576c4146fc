#include "finder/GioUrlOpener.h"

#include <gdk/gdk.h>
#include <gio/gio.h>

namespace pelk {

void GioUrlOpener::open(const Url& url) {
    // A launch context of the display, as GNOME Files uses for its own launches: the application gets a
    // startup id (X11) or an activation token (Wayland) and may bring its window forward.
    GdkDisplay* display = gdk_display_get_default();
    GAppLaunchContext* context =
        display != nullptr ? G_APP_LAUNCH_CONTEXT(gdk_display_get_app_launch_context(display)) : nullptr;
    // The asynchronous form of g_app_info_launch_default_for_uri, so that activating a D-Bus
    // service never blocks the file manager. Its answer is not wanted: the application reports the
    // outcome itself.
    g_app_info_launch_default_for_uri_async(url.string().c_str(), context, nullptr, nullptr, nullptr);
    if (context != nullptr) g_object_unref(context);
}

}  // namespace pelk
