#include "finder/GioUrlOpener.h"

#include <gio/gio.h>

namespace pelk {

void GioUrlOpener::open(const Url& url) {
    // The asynchronous form of g_app_info_launch_default_for_uri, so that activating a D-Bus
    // service never blocks the file manager. Its answer is not wanted: the application reports the
    // outcome itself.
    g_app_info_launch_default_for_uri_async(url.string().c_str(), nullptr, nullptr, nullptr, nullptr);
}

}  // namespace pelk
