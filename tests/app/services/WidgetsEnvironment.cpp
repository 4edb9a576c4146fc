#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Message boxes and file dialogs need a widgets application; D-Bus replies need its event loop.
class WidgetsEnvironment : public testing::Environment {
  public:
    void SetUp() override { app_ = std::make_unique<QApplication>(argc_, argv_); }
    void TearDown() override { app_.reset(); }

  private:
    int argc_ = 1;
    char name_[16] = "app_services";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new WidgetsEnvironment);

}  // namespace
