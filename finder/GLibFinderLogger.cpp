/*
 * Writes each fixed text as one critical structured log entry, in the application id's ".finder"
 * domain, category "Menu".
 */
#include "finder/GLibFinderLogger.h"

#include "pelk/BuildConfig.h"

#include <glib.h>

#include <string>

namespace pelk {

void GLibFinderLogger::error(std::string_view fixedText) {
    static const std::string domain = std::string(build::appId) + ".finder";
    const std::string message(fixedText);
    g_log_structured(domain.c_str(), G_LOG_LEVEL_CRITICAL, "CATEGORY", "Menu", "MESSAGE", "%s",
                     message.c_str());
}

}  // namespace pelk
