// `pelklink --iconik-check` end to end: the production binary, its sign-in in a real GNOME Keyring
// on a private bus, and iconik played by the fake service on port 443 of a private network. The
// binary has no switch for the origin, so it runs in a mount namespace of its own where the hosts
// file sends the iconik host to 127.0.0.1 and the system's trusted roots are only the fake's CA
// (needs root, as CI runs).
#include "app/iconik/IconikKeychain.h"
#include "pelk/BuildConfig.h"
#include "tests/support/PrivateNetwork.h"
#include "tests/support/Process.h"
#include "tests/support/qt/FakeIconikService.h"
#include "tests/support/qt/PrivateNetworkEnvironment.h"
#include "tests/support/qt/TaskProbe.h"
#include "tests/support/qt/TestKeyring.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <iostream>
#include <optional>
#include <string>

using namespace std::chrono_literals;
using nlohmann::json;
using pelk::IconikKeychain;
using pelk::IconikTokens;
using pelk::test::FakeAnswer;
using pelk::test::FakeIconikService;
using pelk::test::TaskProbe;
using pelk::test::TestKeyring;

namespace {

// Port 443 of this program's own loopback, whatever runs beside it.
[[maybe_unused]] testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new pelk::test::PrivateNetworkEnvironment("app_iconikcheck"));

// The binary under test, taken from the build tree; check() never runs it directly but through
// unshare and sh, so that it sees the bind-mounted hosts file and certificates.
const QString binary = QStringLiteral(PELK_BINARY_DIR "/pelklink");
// Two assets and two storages; the second of each appears only where a case needs a lookup result
// or a mapping that differs from the first.
const std::string assetID = "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0";
const std::string otherAssetID = "11111111-2222-3333-4444-555555555555";
const std::string storageID = "9a8b7c6d-5e4f-4a3b-2c1d-0e9f8a7b6c5d";
const std::string otherStorageID = "aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee";
// The item path relative to the share; its space and plus sign must reach the storage lookup
// intact, which the mapped-item test checks by decoding the query's path value back to
// /volume1/PELK/ followed by this string.
const std::string item = "Projects/Clip + 1.mov";
// Paths the fake is told to answer; tests compare recorded request paths against them in order.
const QString filesPath = QString::fromStdString("/API/files/v1/assets/" + assetID + "/files/");
const QString storagePath = QString::fromStdString("/API/files/v1/storages/" + storageID + "/files/");
const QString tokenPath = QStringLiteral("/API/auth/v1/oauth/token/");
// The exact texts the binary must print; tests compare whole streams, so a changed word or a
// missing newline fails them.
const std::string verified = "Verified: the full NAS path resolves to the expected iconik asset.\n";
const std::string oneMapping = "The diagnostic requires one matching original-file mapping.\n";

// A file record as the fake's listings return it; every record is CLOSED and of type FILE, and
// only asset, storage, directory and name vary between cases.
json fileRecord(const std::string& asset, const std::string& storage, const std::string& directory,
                const std::string& name) {
    return {{"asset_id", asset},     {"storage_id", storage}, {"directory_path", directory},
            {"original_name", name}, {"status", "CLOSED"},    {"type", "FILE"}};
}

// Wraps records in a 200 answer whose body holds them under objects, so page(json::array({r}))
// sends {"objects":[r]}.
FakeAnswer page(json objects) {
    return FakeAnswer::json(200, QByteArray::fromStdString(json{{"objects", std::move(objects)}}.dump()));
}

// A 200 answer carrying only the id, which is all the asset fetch at the end of a check is given.
FakeAnswer asset(const std::string& id) {
    return FakeAnswer::json(200, QByteArray::fromStdString(json{{"id", id}}.dump()));
}

QString assetPath(const std::string& id) {
    return QString::fromStdString("/API/assets/v1/assets/" + id + "/");
}

// Tokens whose strings carry the suffix and whose expiry is now plus expiresIn, cast to whole
// seconds first; tokens("old", -60s) is already a minute past due.
IconikTokens tokens(const std::string& suffix, std::chrono::seconds expiresIn) {
    const auto expires =
        std::chrono::time_point_cast<std::chrono::seconds>(IconikTokens::Clock::now()) + expiresIn;
    return IconikTokens{"access-" + suffix, "refresh-" + suffix, expires};
}

// What one run of the binary left: status stays -1 when it did not start, was killed after the
// time limit or did not exit normally, and the streams stay empty in the first two cases.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Each test gets its own fake on port 443, a keychain client and two temporary folders: root_ for
// the hosts file and certificates that get bind-mounted, home_ as the binary's home.
class IconikCheckCommand : public testing::Test {
  protected:
    void SetUp() override {
        // These asserts stop a test before anything runs if the shared keyring, the fake's
        // listener or the temporary folders are missing.
        ASSERT_TRUE(keyring_.isRunning()) << "gnome-keyring-daemon did not start";
        ASSERT_TRUE(fake_.isListening()) << "port 443 is not free (this test needs root)";
        ASSERT_TRUE(root_.isValid() && home_.isValid());
        // The fake's CA as the whole system bundle, and as the hashed folder Qt looks up roots in.
        ASSERT_TRUE(QDir(root_.path()).mkpath(QStringLiteral("certs")));
        // The same CA is written twice, under its own name for the hashed directory lookup and as
        // ca-certificates.crt, the bundle file.
        writeFile(root_.filePath(QStringLiteral("certs/pelk-test-ca.pem")),
                  fake_.trustedCAs().front().toPem());
        writeFile(root_.filePath(QStringLiteral("certs/ca-certificates.crt")),
                  fake_.trustedCAs().front().toPem());
        // openssl rehash adds the hash-named links that a directory lookup of trusted roots goes
        // by; without them the CA would be found only through the bundle file.
        const auto rehash =
            pelk::test::run({"openssl", "rehash", root_.filePath(QStringLiteral("certs")).toStdString()});
        ASSERT_EQ(rehash.status, 0) << rehash.err;
        writeFile(root_.filePath(QStringLiteral("hosts")),
                  "127.0.0.1 localhost\n127.0.0.1 " + QByteArray(pelk::build::iconikHost) + "\n");
        // Nothing else answers the token endpoint than a refresh giving "access-fresh".
        fake_.answer(
            "POST", tokenPath,
            FakeAnswer::json(200, R"({"access_token":"access-fresh","refresh_token":"refresh-fresh",)"
                                  R"("expires_in":3600,"token_type":"Bearer"})"));
    }
    // Deletes the stored sign-in after every test, since the keyring is shared and would otherwise
    // carry tokens into the next test; get() waits for the delete to finish.
    void TearDown() override { TaskProbe(keychain_.deleteItem()).get(); }

    // An ASSERT inside a helper returns only from the helper, so a failed open records the failure
    // while SetUp goes on.
    static void writeFile(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Writes tokens as a sign-in would and waits for the write; stored() reads back whatever the
    // binary left in the keyring.
    void signIn(const IconikTokens& stored) { TaskProbe(keychain_.write(stored)).get(); }
    std::optional<IconikTokens> stored() { return TaskProbe(keychain_.read()).get(); }

    // The asset's one original file is the item under /volume1/PELK of the storage, and the lookup
    // finds it there.
    void answerVerifiable(const std::string& lookupAsset = assetID) {
        // Both listings return the same record, except that lookupAsset lets a case make the
        // storage lookup name a different asset while the asset's own files still match the item.
        fake_.answer(
            "GET", filesPath,
            page(json::array({fileRecord(assetID, storageID, "/volume1/PELK/Projects", "Clip + 1.mov")})));
        fake_.answer("GET", storagePath,
                     page(json::array(
                         {fileRecord(lookupAsset, storageID, "/volume1/PELK/Projects", "Clip + 1.mov")})));
        // Both asset records are answered, so the check can fetch whichever asset the lookup
        // named.
        fake_.answer("GET", assetPath(assetID), asset(assetID));
        fake_.answer("GET", assetPath(otherAssetID), asset(otherAssetID));
    }

    // Runs the binary in its own mount namespace while this process serves the fake.
    Outcome check(const std::string& expectedAsset, const std::string& path = item) {
        // make-rprivate keeps the bind mounts inside the new namespace and its failure is ignored,
        // but either bind failing stops the script before exec; after shift, "$@" is the binary
        // and its arguments, because $1 was root_.
        const QString script = QStringLiteral(
            "mount --make-rprivate / 2>/dev/null; "
            "mount --bind \"$1/hosts\" /etc/hosts && mount --bind \"$1/certs\" /etc/ssl/certs && "
            "shift && exec \"$@\"");
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Display variables are removed so the binary runs without a display, and the OpenSSL
        // overrides so that only the mounted /etc/ssl/certs decides trust.
        for (const char* name :
             {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "SSL_CERT_FILE", "SSL_CERT_DIR"})
            environment.remove(QString::fromLatin1(name));
        // Home and the XDG folders all point into home_, so anything the binary writes lands where
        // the mapped-item test requires nothing.
        environment.insert(QStringLiteral("HOME"), home_.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.filePath(QStringLiteral(".config")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), home_.filePath(QStringLiteral(".cache")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home_.filePath(QStringLiteral(".local/share")));
        process.setProcessEnvironment(environment);
        // Propagation is left unchanged here because the script itself makes the mounts private.
        process.start(QStringLiteral("unshare"),
                      {QStringLiteral("--mount"), QStringLiteral("--propagation"),
                       QStringLiteral("unchanged"), QStringLiteral("sh"), QStringLiteral("-c"), script,
                       QStringLiteral("sh"), root_.path(), binary, QStringLiteral("--iconik-check"),
                       QString::fromStdString(expectedAsset), QString::fromStdString(path)});
        Outcome outcome;
        if (!process.waitForStarted(10000)) return outcome;
        // Polls rather than blocking so that this process keeps serving the fake the binary talks
        // to; after 30 s the binary is killed and the outcome keeps its -1.
        if (!pelk::test::spinUntil([&] { return process.state() == QProcess::NotRunning; }, 30000)) {
            process.kill();
            process.waitForFinished();
            return outcome;
        }
        // A crash counts as -1, so only a normal exit can match an expected 0 or 1.
        outcome.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        outcome.out = process.readAllStandardOutput().toStdString();
        outcome.err = process.readAllStandardError().toStdString();
        return outcome;
    }

    QByteArray bearerOf(const pelk::test::RecordedRequest& request) const {
        return request.headers.value("authorization");
    }

    // One keyring serves every test; TearDown's delete is what keeps them apart.
    TestKeyring& keyring_ = TestKeyring::shared();
    IconikKeychain keychain_;
    // Binding port 443 needs root; SetUp checks isListening before any test relies on it.
    FakeIconikService fake_{443};
    QTemporaryDir root_;
    QTemporaryDir home_;
};

// With nothing in the keyring the binary must stop before any network request, although the fake
// is set to answer every one.
TEST_F(IconikCheckCommand, NotSignedInFailsWithoutAnyRequest) {
    TaskProbe(keychain_.deleteItem()).get();
    answerVerifiable();

    const Outcome outcome = check(assetID);

    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "Sign in through Pelk Link first.\n");
    EXPECT_TRUE(fake_.requests().empty());
}

// Expects exactly three requests in order, each with the stored access token, the same tokens
// still in the keyring afterwards and home_ left empty.
TEST_F(IconikCheckCommand, AMappedItemVerifiesWhileTheApplicationRunsAndNothingIsStored) {
    const IconikTokens signedIn = tokens("live", 3600s);
    signIn(signedIn);
    answerVerifiable();
    // The running application holds its name: the check must not be handed to it.
    QDBusConnection bus = QDBusConnection::sessionBus();
    ASSERT_TRUE(bus.isConnected());
    ASSERT_TRUE(bus.registerService(QString::fromLatin1(pelk::build::appId)));

    const Outcome outcome = check(assetID);
    bus.unregisterService(QString::fromLatin1(pelk::build::appId));

    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, verified);
    EXPECT_EQ(outcome.err, "");
    // The expected asset's files, the storage listing for the item's server path, the found asset.
    ASSERT_EQ(fake_.requests().size(), 3u);
    EXPECT_EQ(fake_.requests()[0].path(), filesPath.toUtf8());
    EXPECT_EQ(fake_.requests()[1].path(), storagePath.toUtf8());
    // Decoding fully turns the encoded space and plus back into characters, so the value equals
    // /volume1/PELK/Projects/Clip + 1.mov.
    const QUrlQuery query(QUrl::fromEncoded(fake_.requests()[1].target).query(QUrl::FullyEncoded));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("path"), QUrl::FullyDecoded).toStdString(),
              "/volume1/PELK/" + item);
    EXPECT_EQ(fake_.requests()[2].path(), assetPath(assetID).toUtf8());
    for (const auto& request : fake_.requests()) EXPECT_EQ(bearerOf(request), "Bearer access-live");
    // Unexpired tokens are not refreshed, so the keyring still holds exactly what signIn wrote.
    EXPECT_EQ(stored(), signedIn);
    // The listing includes hidden entries, so even a dot folder the binary created fails the test
    // and is named in the message.
    EXPECT_TRUE(
        QDir(home_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty())
        << QDir(home_.path())
               .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
               .join(' ')
               .toStdString();
}

// Only the expected identifier is upper-cased while the fake's records stay lower-case, and the
// first request must still go to the lower-case files path.
TEST_F(IconikCheckCommand, AnExpectedIdentifierInUpperCaseVerifies) {
    signIn(tokens("live", 3600s));
    answerVerifiable();
    std::string upper = assetID;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

    const Outcome outcome = check(upper);

    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, verified);
    ASSERT_FALSE(fake_.requests().empty());
    EXPECT_EQ(fake_.requests()[0].path(), filesPath.toUtf8());
}

TEST_F(IconikCheckCommand, NoneOrTwoMappingsAndAnotherAssetFail) {
    signIn(tokens("live", 3600s));
    struct Case {
        std::string name;
        json files;
        std::string lookupAsset;
        std::string err;
    };
    const std::vector<Case> cases = {
        {"no file of the asset is the item",
         json::array({fileRecord(assetID, storageID, "/volume1/PELK/Projects", "Other.mov")}), assetID,
         oneMapping},
        {"two storages give two mappings",
         json::array({fileRecord(assetID, storageID, "/volume1/PELK/Projects", "Clip + 1.mov"),
                      fileRecord(assetID, otherStorageID, "/archive/Projects", "Clip + 1.mov")}),
         assetID, oneMapping},
        {"the lookup finds another asset",
         json::array({fileRecord(assetID, storageID, "/volume1/PELK/Projects", "Clip + 1.mov")}),
         otherAssetID, "The lookup returned a different asset.\n"},
    };
    // The cases share one fixture, so the answers are set again for each, the files listing after
    // answerVerifiable to take the case's records; SCOPED_TRACE names the case that failed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answerVerifiable(c.lookupAsset);
        fake_.answer("GET", filesPath, page(c.files));
        const Outcome outcome = check(assetID);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(outcome.err, c.err);
    }
}

// Every files listing gets 401: the binary refreshes once, retries with access-fresh, is refused
// again and gives up, so exactly two listings and one token request are recorded.
TEST_F(IconikCheckCommand, ARefusedTokenIsRefreshedOnceThenTheUserIsAskedToSignInAgain) {
    signIn(tokens("live", 3600s));
    answerVerifiable();
    fake_.answer("GET", filesPath, FakeAnswer::json(401, R"({"errors":["expired"]})"));

    const Outcome outcome = check(assetID);

    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "iconik needs you to sign in again.\n");
    const auto listings = fake_.requestsTo(filesPath);
    ASSERT_EQ(listings.size(), 2u);
    EXPECT_EQ(bearerOf(listings[0]), "Bearer access-live");
    EXPECT_EQ(bearerOf(listings[1]), "Bearer access-fresh");
    ASSERT_EQ(fake_.requestsTo(tokenPath).size(), 1u);
    EXPECT_TRUE(fake_.requestsTo(tokenPath)[0].body.contains("refresh_token=refresh-live"));
}

// Tokens that expired a minute ago make the token request the first one; every later request
// carries access-fresh, and refresh-fresh is what the keyring keeps.
TEST_F(IconikCheckCommand, AnExpiredTokenIsRefreshedBeforeTheFirstRequest) {
    signIn(tokens("old", -60s));
    answerVerifiable();

    const Outcome outcome = check(assetID);

    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, verified);
    ASSERT_GE(fake_.requests().size(), 2u);
    EXPECT_EQ(fake_.requests()[0].path(), tokenPath.toUtf8());
    EXPECT_TRUE(fake_.requests()[0].body.contains("grant_type=refresh_token"));
    EXPECT_TRUE(fake_.requests()[0].body.contains("refresh_token=refresh-old"));
    for (std::size_t i = 1; i < fake_.requests().size(); ++i)
        EXPECT_EQ(bearerOf(fake_.requests()[i]), "Bearer access-fresh");
    // The refresh token iconik gave in exchange is the one kept.
    ASSERT_TRUE(stored().has_value());
    EXPECT_EQ(stored()->refresh, "refresh-fresh");
}

}  // namespace

// Qt's network thread can still hold OpenSSL's per-thread state at exit; that is OpenSSL's to free.
extern "C" const char* __lsan_default_suppressions() {
    // Only libcrypto's leaks are suppressed; leaks anywhere else still fail a sanitizer run.
    return "leak:libcrypto.so\n";
}
