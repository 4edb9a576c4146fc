#pragma once

// The iconik window over a real iconik model: the fake iconik service (real HTTPS), an in-memory
// token store, virtual time and fakes of the desktop. Settings live in a folder of the test's own.
#include "app/iconik/IconikHTTP.h"
#include "app/iconik/IconikModel.h"
#include "app/shell/IconikView.h"
#include "app/shell/IconikWindow.h"
#include "core/iconik/IconikAction.h"
#include "core/iconik/IconikTokens.h"
#include "tests/support/FakeMountSource.h"
#include "tests/support/FakeOpenPanel.h"
#include "tests/support/FakeScheduler.h"
#include "tests/support/FakeWorkspace.h"
#include "tests/support/RecordingPasteboard.h"
#include "tests/support/qt/FakeIconikService.h"
#include "tests/support/qt/FakeTokenStore.h"
#include "tests/support/qt/TaskProbe.h"

#include <QAbstractButton>
#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <string>

namespace pelk::test {

using namespace std::chrono_literals;

inline const std::string assetA = "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0";
inline const std::string storage1 = "9a8b7c6d-5e4f-4a3b-2c1d-0e9f8a7b6c5d";
inline const std::string storage2 = "2b2b2b2b-5e4f-4a3b-2c1d-0e9f8a7b6c5d";
inline const std::string clipPath = "Projects/Show/clip.mov";

inline QString assetPath(const std::string& id) {
    return QString::fromStdString("/API/assets/v1/assets/" + id + "/");
}
inline QString filesPath(const std::string& id) {
    return QString::fromStdString("/API/files/v1/assets/" + id + "/files/");
}
inline QString storagePath(const std::string& storage) {
    return QString::fromStdString("/API/files/v1/storages/" + storage + "/files/");
}
inline QString sharePath(const std::string& id) {
    return QString::fromStdString("/API/assets/v1/assets/" + id + "/shares/url/");
}

// A file record of `storage` at "/media/PELK-NAS-1/" + path.
inline nlohmann::json fileOf(const std::string& asset, const std::string& storage, const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return {{"asset_id", asset},
            {"storage_id", storage},
            {"directory_path", "/media/PELK-NAS-1/" + path.substr(0, slash)},
            {"original_name", path.substr(slash + 1)},
            {"status", "CLOSED"},
            {"type", "FILE"}};
}

inline QByteArray pageOf(nlohmann::json objects) {
    return QByteArray::fromStdString(nlohmann::json{{"objects", std::move(objects)}}.dump());
}

class IconikViewRig : public testing::Test {
  protected:
    IconikViewRig() : http_(IconikHTTP::Settings{fake_.trustedCAs(), 5000ms, 10000ms}) {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir_.path());
    }
    ~IconikViewRig() override {
        // A running operation ends before the fake goes.
        if (model_ && model_->canCancel()) model_->cancel();
        spinUntil([] { return false; }, 30);
        window_.reset();
    }

    // The model and its window, shown; `signedIn` stores a sign-in first, `mapped` a verified mapping.
    void open(bool signedIn, bool mapped) {
        if (mapped) {
            const IconikMapping mapping(storage1, "/media/PELK-NAS-1", true);
            QSettings(QStringLiteral("Pelk"), QStringLiteral("PelkLink"))
                .setValue(IconikModel::mappingKey, QByteArray::fromStdString(mapping.toJson().dump()));
        }
        if (signedIn) store_.stored = IconikTokens{"A1", "R1", IconikTokens::Clock::now() + 1h};
        IconikModel::Options options;
        options.origin = fake_.origin();
        // The browser never answers: a sign-in stays in progress until cancelled.
        options.openBrowser = [this](const QUrl&) {
            ++browserOpened_;
            return true;
        };
        model_ = std::make_unique<IconikModel>(
            IconikModel::Services{http_, store_, scheduler_, mounts_, workspace_, panel_, pasteboard_},
            options);
        window_ = std::make_unique<IconikWindow>(*model_);
        window_->show();
        ASSERT_TRUE(spinUntil([this] { return store_.reads > 0 && !model_->busy(); }));
        ASSERT_TRUE(spinUntil([this, signedIn] { return model_->signedIn() == signedIn; }));
    }

    // iconik lists `asset` as the file at `path` of storage 1.
    void indexed(const std::string& asset = assetA, const std::string& path = clipPath) {
        fake_.answer("GET", storagePath(storage1),
                     FakeAnswer::json(200, pageOf({fileOf(asset, storage1, path)})));
        fake_.answer("GET", assetPath(asset),
                     FakeAnswer::json(200, QByteArray::fromStdString(
                                               nlohmann::json{{"id", asset}, {"title", "Clip"}}.dump())));
    }

    // A share action on the indexed file, up to the share options.
    void shareOptions() {
        indexed();
        model_->run(IconikAction(IconikAction::Kind::share, clipPath));
        settle();
        ASSERT_TRUE(model_->shareReady()) << model_->status().toStdString();
    }

    void settle() {
        ASSERT_TRUE(spinUntil([this] { return !model_->busy(); }));
    }

    template <typename T = QWidget>
    T* find(const char* name) const {
        T* widget = window_->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    bool shown(const char* name) const {
        QWidget* widget = find(name);
        return widget != nullptr && widget->isVisibleTo(window_.get());
    }
    // Enabled as the user meets it: a disabled box disables what it holds.
    bool usable(const char* name) const {
        QWidget* widget = find(name);
        return widget != nullptr && widget->isEnabled();
    }
    QString textOf(const char* name) const {
        auto* button = find<QAbstractButton>(name);
        return button != nullptr ? button->text() : QString();
    }

    QTemporaryDir settingsDir_;
    FakeIconikService fake_;
    IconikHTTP http_;
    FakeTokenStore store_;
    FakeScheduler scheduler_;
    FakeMountSource mounts_;
    FakeWorkspace workspace_;
    FakeOpenPanel panel_;
    RecordingPasteboard pasteboard_;
    int browserOpened_ = 0;
    std::unique_ptr<IconikModel> model_;
    std::unique_ptr<IconikWindow> window_;
};

}  // namespace pelk::test
