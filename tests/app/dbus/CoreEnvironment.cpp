#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

namespace {

// D-Bus connections deliver their calls through the event loop of an application object.
class CoreEnvironment : public testing::Environment {
  public:
    void SetUp() override { app_ = std::make_unique<QCoreApplication>(argc_, argv_); }
    void TearDown() override { app_.reset(); }

  private:
    int argc_ = 1;
    char name_[16] = "app_dbus";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QCoreApplication> app_;
};

[[maybe_unused]] testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new CoreEnvironment);

}  // namespace
