/*
 * Assembles the IconikModel that the model tests drive, over a real IconikHTTP that trusts the
 * fake service's CAs and over in-memory or fake versions of every other service it needs. Tests
 * first register fake answers, then call create() or ready(), act on model_, and call settle() to
 * wait until the model is no longer busy. create() installs an openBrowser hook that can play the
 * browser's OAuth callback over the loopback port. It also records every status text into
 * statuses_, so tests can compare whole status histories. The free helpers build the paths the
 * fake records and the JSON bodies it returns, and the static members read and write the stored
 * mapping in the redirected settings.
 */
#pragma once

// The iconik model over the fake iconik service (real HTTPS, its CA handed in), an in-memory token
// store, virtual time and fakes of the desktop. Settings live in a folder of the test's own.
#include "app/iconik/IconikHTTP.h"
#include "app/iconik/IconikLoopback.h"
#include "app/iconik/IconikModel.h"
#include "core/iconik/IconikTokens.h"
#include "tests/support/FakeMountSource.h"
#include "tests/support/FakeOpenPanel.h"
#include "tests/support/FakeScheduler.h"
#include "tests/support/FakeWorkspace.h"
#include "tests/support/RecordingPasteboard.h"
#include "tests/support/qt/FakeIconikService.h"
#include "tests/support/qt/FakeTokenStore.h"
#include "tests/support/qt/TaskProbe.h"

#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrlQuery>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace pelk::test {

using namespace std::chrono_literals;

// Fixed identifiers shared by the fake's answers and the assertions; only their equality matters.
inline const std::string assetA = "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0";
inline const std::string assetB = "11111111-2222-3333-4444-555555555555";
inline const std::string storage1 = "9a8b7c6d-5e4f-4a3b-2c1d-0e9f8a7b6c5d";
inline const std::string storage2 = "2b2b2b2b-5e4f-4a3b-2c1d-0e9f8a7b6c5d";
// A path relative to the storage root. fileOf() puts it under the root.
inline const std::string clipPath = "Projects/Show/clip.mov";
// Sample asset URLs are this prefix followed by an asset id.
inline const std::string webAsset = "https://app.iconik.io/asset/";

// Request paths as the fake records them, each ending in a slash.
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

// A file record of the storage at "/media/PELK-NAS-1/" + path.
inline nlohmann::json fileOf(const std::string& asset, const std::string& storage, const std::string& path,
                             const std::string& root = "/media/PELK-NAS-1") {
    // Splits at the last slash, so "Projects/Show/clip.mov" gives the directory root +
    // "/Projects/Show" and the name "clip.mov". With no slash, rfind gives npos, npos + 1 wraps to
    // 0, and the whole path becomes both the directory tail and the name.
    const std::size_t slash = path.rfind('/');
    return {{"asset_id", asset},
            {"storage_id", storage},
            {"directory_path", root + "/" + path.substr(0, slash)},
            {"original_name", path.substr(slash + 1)},
            {"status", "CLOSED"},
            {"type", "FILE"}};
}

// Wraps records in the page shape the fake returns: an object whose "objects" member holds them.
inline QByteArray pageOf(nlohmann::json objects) {
    return QByteArray::fromStdString(nlohmann::json{{"objects", std::move(objects)}}.dump());
}

inline QByteArray assetBody(const std::string& id) {
    return QByteArray::fromStdString(nlohmann::json{{"id", id}, {"title", "Clip"}}.dump());
}

// An answer with frozen set. The tests use it to keep a request from finishing until it is
// cancelled or times out.
inline FakeAnswer frozen() {
    FakeAnswer answer;
    answer.frozen = true;
    return answer;
}

// The mapping that verification is expected to produce for a file of this storage under this root.
inline IconikMapping mappingOf(const std::string& storage, const std::string& root = "/media/PELK-NAS-1") {
    return IconikMapping(storage, root, true);
}

class IconikModelRig : public testing::Test {
  protected:
    // fake_ is constructed before http_, so its CAs exist when this initializer reads them. The
    // body then points native user-scope QSettings at this fixture's temporary folder.
    IconikModelRig() : http_(IconikHTTP::Settings{fake_.trustedCAs(), 5000ms, 10000ms}) {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir_.path());
    }
    ~IconikModelRig() override {
        // A running operation ends before the fake goes.
        if (model_ && model_->busy()) {
            model_->cancel();
            spinUntil([] { return false; }, 50);
        }
    }

    void create() {
        IconikModel::Options options;
        options.origin = fake_.origin();
        // Counts browser opens and, unless answerCallback_ is off, plays the browser coming back
        // with the state from the authorize URL.
        options.openBrowser = [this](const QUrl& url) {
            ++browserOpened_;
            if (answerCallback_) {
                const QString state = QUrlQuery(url).queryItemValue(QStringLiteral("state"));
                // Sent from a zero timer, so the callback arrives through the event loop after
                // openBrowser has returned.
                QTimer::singleShot(0, [state] { sendCallback("code=c1&state=" + state.toUtf8()); });
            }
            return true;
        };
        model_ = std::make_unique<IconikModel>(
            IconikModel::Services{http_, store_, scheduler_, mounts_, workspace_, panel_, pasteboard_},
            options);
        // Records the text of every status change, in order, for comparison with Statuses
        // sequences.
        QObject::connect(model_.get(), &IconikModel::statusChanged,
                         [this] { statuses_.push_back(model_->status().toStdString()); });
    }

    // Acts as the browser: a raw HTTP GET to the loopback callback path. The socket deletes itself
    // once the server disconnects.
    static void sendCallback(const QByteArray& query) {
        auto* browser = new QTcpSocket;
        browser->connectToHost(QHostAddress::LocalHost, IconikLoopback::port);
        browser->waitForConnected(2000);
        browser->write("GET /iconik/callback?" + query + " HTTP/1.1\r\nHost: localhost:49183\r\n\r\n");
        QObject::connect(browser, &QTcpSocket::disconnected, browser, &QObject::deleteLater);
    }

    // The port counts as free if a fresh server can listen on it; that server closes when it goes
    // out of scope.
    static bool portIsFree() {
        QTcpServer server;
        return server.listen(QHostAddress::LocalHost, IconikLoopback::port);
    }

    // Writes raw bytes under IconikModel::mappingKey, which lets tests plant undecodable data.
    static void storeMapping(const QByteArray& data) {
        QSettings(QStringLiteral("Pelk"), QStringLiteral("PelkLink")).setValue(IconikModel::mappingKey, data);
    }
    static void storeMapping(const IconikMapping& mapping) {
        storeMapping(QByteArray::fromStdString(mapping.toJson().dump()));
    }
    static QByteArray storedMapping() {
        return QSettings(QStringLiteral("Pelk"), QStringLiteral("PelkLink"))
            .value(IconikModel::mappingKey)
            .toByteArray();
    }

    // Signed in (a stored sign-in, read at start-up) with a verified mapping, storage 1's by default.
    void ready(const IconikMapping& mapping = mappingOf(storage1)) {
        // The mapping is stored before create(), so the model reads it at construction. The tokens
        // have an hour left, and load() signs in from them.
        storeMapping(mapping);
        store_.stored = IconikTokens{"A1", "R1", IconikTokens::Clock::now() + 1h};
        create();
        model_->load();
        ASSERT_TRUE(spinUntil([this] { return model_->signedIn(); }));
        // Clearing the statuses means tests see only the ones their own actions cause.
        statuses_.clear();
    }

    // iconik lists `asset` as the file at `path` of storage 1.
    void indexed(const std::string& asset, const std::string& path = clipPath) {
        // Makes storage 1's listing name `asset` at `path`, and lets that asset be fetched.
        fake_.answer("GET", storagePath(storage1),
                     FakeAnswer::json(200, pageOf({fileOf(asset, storage1, path)})));
        fake_.answer("GET", assetPath(asset), FakeAnswer::json(200, assetBody(asset)));
    }

    void settle() {
        // Fails the test if the model is still busy when spinUntil gives up.
        ASSERT_TRUE(spinUntil([this] { return !model_->busy(); }));
    }

    std::size_t requestsTo(const QString& path) const { return fake_.requestsTo(path).size(); }

    // Declared first, so it is created before and destroyed after everything that might touch
    // settings.
    QTemporaryDir settingsDir_;
    FakeIconikService fake_;
    IconikHTTP http_;
    FakeTokenStore store_;
    FakeScheduler scheduler_;
    FakeMountSource mounts_;
    FakeWorkspace workspace_;
    FakeOpenPanel panel_;
    RecordingPasteboard pasteboard_;
    // When false, openBrowser does not answer the callback and a sign-in stays open.
    bool answerCallback_ = true;
    int browserOpened_ = 0;
    // Declared after the services it is built over, so it is destroyed before them.
    std::unique_ptr<IconikModel> model_;
    std::vector<std::string> statuses_;
};

}  // namespace pelk::test
