#pragma once

#include "app/iconik/IconikCancellation.h"
#include "app/iconik/IconikRequest.h"

#include <QCoroTask>
#include <QList>
#include <QSslCertificate>

#include <chrono>
#include <cstdint>
#include <memory>

class QNetworkAccessManager;

namespace pelk {

// The one transport of every iconik request: HTTPS with verification always on, no redirect ever
// followed, no cookies and no cache kept, bounded time and body size. Lives on the main thread.
class IconikHTTP {
  public:
    static constexpr std::int64_t largestBody = 8'388'607;

    struct Settings {
        // Empty: the system's trusted roots. Tests hand in the CA of their own HTTPS service.
        QList<QSslCertificate> trustedCAs;
        // A request fails after this long without any data ...
        std::chrono::milliseconds idleTimeout{25'000};
        // ... or after this long in all.
        std::chrono::milliseconds resourceTimeout{45'000};
    };

    // The process-wide instance with the production settings, created on first use.
    static IconikHTTP& shared();

    explicit IconikHTTP(Settings settings);
    ~IconikHTTP();
    IconikHTTP(const IconikHTTP&) = delete;
    IconikHTTP& operator=(const IconikHTTP&) = delete;

    // The body and status of iconik's answer. Throws IconikTransportError when no HTTP answer came
    // (cancelling through `cancellation` gives the cancelled code), IconikFailure for a body of
    // 8 MiB or more (the transfer stops as soon as the limit is passed) or a non-HTTP answer.
    QCoro::Task<IconikResponse> perform(IconikRequest request,
                                        std::shared_ptr<IconikCancellation> cancellation = {});

  private:
    QNetworkAccessManager& manager();

    Settings settings_;
    std::unique_ptr<QNetworkAccessManager> manager_;
};

}  // namespace pelk
