/*
 * Declares the application's own exception, identified only by its code, with equality and a hash
 * so failures can serve as keys in unordered containers.
 */
#pragma once

#include <cstddef>
#include <exception>
#include <functional>

namespace pelk {

// The application's own error; what() is the sentence the user sees.
class AppFailure : public std::exception {
  public:
    enum class Code { clipboard };

    explicit AppFailure(Code code) : code_(code) {}
    static AppFailure clipboard() { return AppFailure(Code::clipboard); }

    Code code() const noexcept { return code_; }
    const char* what() const noexcept override;

    bool operator==(const AppFailure& other) const noexcept { return code_ == other.code_; }

  private:
    Code code_;
};

}  // namespace pelk

template <>
struct std::hash<pelk::AppFailure> {
    std::size_t operator()(const pelk::AppFailure& failure) const noexcept {
        // Hashes the enum's underlying value, so equal failures hash alike, matching operator==.
        return std::hash<int>()(static_cast<int>(failure.code()));
    }
};
