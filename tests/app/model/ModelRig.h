#pragma once

#include "app/model/AppModel.h"
#include "core/link/LinkError.h"
#include "tests/support/FakeAppServices.h"

#include <QString>
#include <memory>
#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace pelk::test {

// An AppModel on fakes: a share in a temporary folder, virtual time, and background work that returns
// only when the test says so.
struct ModelRig : FakeAppServices {
    ModelRig() : model(std::make_unique<AppModel>(services())) {
        model->setShowWindow([this] { ++windowShown; });
    }

    void advance(std::chrono::milliseconds by) { scheduler.advance(by); }

    std::unique_ptr<AppModel> model;
    int windowShown = 0;
};

}  // namespace pelk::test
