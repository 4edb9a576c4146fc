#pragma once

#include <glib.h>

#include <string>

namespace pelk::test {

// The fields of a structured log entry that tell whose it is and what it says.
struct LogEntryFields {
    std::string domain;
    std::string message;
    std::string category;
};

inline LogEntryFields logEntryFields(const GLogField* fields, gsize count) {
    LogEntryFields entry;
    for (gsize i = 0; i < count; ++i) {
        const std::string key = fields[i].key;
        const auto* value = static_cast<const char*>(fields[i].value);
        const std::string text = fields[i].length < 0
                                     ? std::string(value)
                                     : std::string(value, static_cast<std::size_t>(fields[i].length));
        if (key == "GLIB_DOMAIN") entry.domain = text;
        if (key == "MESSAGE") entry.message = text;
        if (key == "CATEGORY") entry.category = text;
    }
    return entry;
}

}  // namespace pelk::test
