#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace pelk::test {

// One Qt application object (QCoreApplication, QGuiApplication or QApplication) for a whole test
// program: event loops, D-Bus replies, pixmaps and widgets all need it. `configure` runs right after it
// is created.
template <typename Application>
class ApplicationEnvironment : public testing::Environment {
  public:
    explicit ApplicationEnvironment(std::string name, std::function<void()> configure = {})
        : name_(std::move(name)), configure_(std::move(configure)) {}

    void SetUp() override {
        app_ = std::make_unique<Application>(argc_, argv_);
        if (configure_) configure_();
    }
    void TearDown() override { app_.reset(); }

  private:
    std::string name_;
    std::function<void()> configure_;
    int argc_ = 1;
    char* argv_[2] = {name_.data(), nullptr};
    std::unique_ptr<Application> app_;
};

}  // namespace pelk::test
