#pragma once

#include "app/model/AppModel.h"
#include "app/shell/ContentView.h"
#include "tests/support/FakeAppServices.h"

#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace pelk::test {

// A main-window view on a model on fakes.
struct ViewRig {
    explicit ViewRig(const char* version = "1.4.2", const char* build = "118")
        : model(fakes.services()), view(model, version, build) {}

    template <typename Widget = QWidget>
    Widget* find(const char* name) {
        auto* widget = view.findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << "no " << name;
        return widget;
    }
    bool shows(const char* name) {
        QWidget* widget = find(name);
        return widget != nullptr && widget->isVisibleTo(&view);
    }

    // Waiting for the share keeps the model busy until the clock runs out or the wait is cancelled.
    void startWaiting() { model.connect(std::nullopt); }

    FakeAppServices fakes;
    AppModel model;
    ContentView view;
};

}  // namespace pelk::test
