/*
 * Maps each AppFailure code to the sentence the user sees, taken from the application's texts.
 */
#include "app/model/AppFailure.h"

#include "app/model/AppTexts.h"

namespace pelk {

const char* AppFailure::what() const noexcept {
    switch (code_) {
        case Code::clipboard:
            return texts::clipboardFailure;
    }
    return "";
}

}  // namespace pelk
