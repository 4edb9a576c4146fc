/*
 * Extension status as a flag the test sets, plus a count of how often management was requested.
 */
#pragma once

#include "app/model/ExtensionStatus.h"

namespace pelk::test {

class FakeExtensionStatus final : public ExtensionStatus {
  public:
    bool isEnabled() const override { return enabled; }
    void showManagementInterface() override { ++managementShown; }

    bool enabled = false;
    int managementShown = 0;
};

}  // namespace pelk::test
