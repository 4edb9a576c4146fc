#pragma once

#include "core/iconik/IconikFailure.h"
#include "core/iconik/IconikStatusMessage.h"

#include <nlohmann/json.hpp>

#include <string_view>

namespace pelk {

// Decoding of a successful answer's body.
class IconikResponseBody {
  public:
    IconikResponseBody() = delete;

    // The body as a Record (through Record::fromJson). Text that is not JSON, or JSON that is not the
    // record, fails with the unreadable-answer message of `method`.
    template <typename Record>
    static Record decode(std::string_view body, std::string_view method) {
        try {
            return Record::fromJson(nlohmann::json::parse(body));
        } catch (const nlohmann::json::exception&) {
            throw IconikFailure(IconikStatusMessage::unreadable(method));
        }
    }
};

}  // namespace pelk
