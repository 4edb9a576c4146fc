/*
 * Checks the 36-character 8-4-4-4-12 form of a UUID character by character.
 */
#include "core/iconik/UuidText.h"

namespace pelk::uuidText {

bool isValid(std::string_view text) {
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // These are the four hyphen positions; every other position must be a hexadecimal digit of
        // either case.
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-') return false;
        } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) {
            return false;
        }
    }
    return true;
}

}  // namespace pelk::uuidText
