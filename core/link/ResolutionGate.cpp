/*
 * Gives each accepted job a fresh token that its main-thread delivery must still match to be
 * handed over.
 */
#include "core/link/ResolutionGate.h"

namespace pelk {

ResolutionGate::ResolutionGate(Dispatch& dispatch) : dispatch_(dispatch), state_(std::make_shared<State>()) {}

ResolutionGate::~ResolutionGate() {
    // Clears the token so that a job still in flight delivers nothing.
    cancelDelivery();
}

std::optional<std::uint64_t> ResolutionGate::accept() {
    if (state_->isRunning) return std::nullopt;
    state_->isRunning = true;
    state_->deliveryToken = ++state_->lastToken;
    return state_->deliveryToken;
}

}  // namespace pelk
