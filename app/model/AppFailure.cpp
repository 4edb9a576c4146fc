#include "app/model/AppFailure.h"

namespace pelk {

const char* AppFailure::what() const noexcept {
    switch (code_) {
        case Code::clipboard:
            return "Couldn’t copy the link to the clipboard. Please try again.";
    }
    return "";
}

}  // namespace pelk
