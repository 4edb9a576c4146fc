/*
 * Composes what() as, for example, "transport error -1001: detail" for timedOut.
 */
#include "core/iconik/IconikTransportError.h"

namespace pelk {

// detail_ is used rather than detail, because detail has already been moved from.
IconikTransportError::IconikTransportError(Code code, std::string detail)
    : code_(code),
      detail_(std::move(detail)),
      what_("transport error " + std::to_string(static_cast<int>(code)) + ": " + detail_) {}

}  // namespace pelk
