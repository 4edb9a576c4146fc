#include "app/shell/IconikCheckMain.h"

#include "app/iconik/IconikClient.h"
#include "app/iconik/IconikHTTP.h"
#include "app/iconik/IconikKeychain.h"
#include "app/iconik/IconikSession.h"
#include "app/platform/QtScheduler.h"
#include "core/CoreTexts.h"
#include "core/iconik/IconikCheck.h"
#include "core/iconik/IconikFailure.h"
#include "core/link/LinkError.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QTimer>

#include <cstdio>
#include <exception>
#include <string>

namespace pelk::IconikCheckMain {
namespace {

// The sentence the user sees for whatever ended the check.
std::string describe(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const IconikFailure& failure) {
        return failure.message();
    } catch (const LinkError& failure) {
        return failure.errorDescription();
    } catch (const std::exception& failure) {
        return failure.what();
    }
}

QCoro::Task<void> check(IconikSession& session, IconikClient& client, std::string assetID,
                        std::string relativePath) {
    co_await session.load();
    if (!session.signedIn()) throw IconikFailure(std::string(texts::checkNotSignedIn));
    const std::vector<IconikFile> files = co_await client.files(assetID);
    const IconikMapping mapping = IconikCheck::mapping(files, relativePath);
    const IconikAsset found = co_await client.lookup(relativePath, mapping);
    IconikCheck::verify(assetID, found.id);
}

QCoro::Task<void> runCheck(IconikSession& session, IconikClient& client, std::string assetID,
                           std::string relativePath, IconikCheck::Outcome& outcome) {
    try {
        co_await check(session, client, std::move(assetID), std::move(relativePath));
        outcome = IconikCheck::success();
    } catch (...) {
        outcome = IconikCheck::failure(describe(std::current_exception()));
    }
    QCoreApplication::exit(outcome.status);
}

}  // namespace

int run(int argc, char** argv) {
    // The diagnostic's streams carry its own lines only: Qt's warnings about its internals stay out.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    // No window, tray or bus name: only the event loop that the keyring and the network answer on.
    QCoreApplication app(argc, argv);
    QtScheduler scheduler;
    IconikKeychain keychain;
    IconikSession session(IconikHTTP::shared(), keychain, scheduler, {});
    IconikClient client(session, IconikHTTP::shared());

    IconikCheck::Outcome outcome{1, {}, {}};
    // Started from the running loop, so that even a check that ends at once ends the loop.
    QTimer::singleShot(0, &app, [&] { runCheck(session, client, argv[2], argv[3], outcome); });
    QCoreApplication::exec();

    std::fwrite(outcome.standardOutput.data(), 1, outcome.standardOutput.size(), stdout);
    std::fwrite(outcome.standardError.data(), 1, outcome.standardError.size(), stderr);
    std::fflush(stdout);
    return outcome.status;
}

}  // namespace pelk::IconikCheckMain
