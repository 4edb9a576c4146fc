#pragma once

#include "app/iconik/IconikCancellation.h"
#include "app/iconik/IconikHTTP.h"
#include "app/iconik/IconikTokenSource.h"
#include "core/iconik/IconikAsset.h"
#include "core/iconik/IconikEndpoints.h"
#include "core/iconik/IconikFile.h"
#include "core/iconik/IconikMapping.h"
#include "core/iconik/IconikShareOptions.h"
#include "core/link/Url.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pelk {

// The typed road to iconik's REST API: every URL from the one origin, the bearer token of the
// session on every request, every status turned into the sentence the user sees, strict paginated
// listings, the lookup of a share item's asset and the creation of share links. A refused token is
// refreshed once and the request sent once more. Cancelling drops a read at once, even when its
// answer has arrived; a share request, once sent, always reports its outcome. Main thread only; the
// client must outlive the calls it runs.
class IconikClient {
  public:
    using WallClock = std::function<std::chrono::system_clock::time_point()>;

    // The caller's limit for one request, beside the transport's own.
    static constexpr std::chrono::seconds requestTimeout{60};

    struct Options {
        // "https://" and the iconik host; empty means the build's. Tests use their fake service's.
        QString origin;
        WallClock now = [] { return std::chrono::system_clock::now(); };
    };

    // The build's origin and the system clock.
    IconikClient(IconikTokenSource& tokens, IconikHTTP& http);
    IconikClient(IconikTokenSource& tokens, IconikHTTP& http, Options options);

    using Cancellation = std::shared_ptr<IconikCancellation>;

    // One asset. An identifier that is no UUID fails before any traffic.
    QCoro::Task<IconikAsset> asset(std::string assetID, Cancellation cancellation = {});
    // The files of an asset, all pages.
    QCoro::Task<std::vector<IconikFile>> files(std::string assetID, Cancellation cancellation = {});
    // The one asset whose indexed file is the share item at `relativePath` under `mapping`.
    QCoro::Task<IconikAsset> lookup(std::string relativePath, IconikMapping mapping,
                                    Cancellation cancellation = {});
    // A new external share link of the asset. The cancellation is heeded only until the request
    // leaves: after that its outcome, whatever it is, is what the user must hear about.
    QCoro::Task<Url> share(std::string assetID, IconikShareOptions options, Cancellation cancellation = {});

  private:
    QCoro::Task<std::vector<IconikFile>> listing(Url first, Cancellation cancellation);
    // The body of a 2xx answer; any other status fails with its message.
    QCoro::Task<QByteArray> request(Url url, QByteArray method, std::optional<std::string> body,
                                    Cancellation cancellation);

    IconikTokenSource& tokens_;
    IconikHTTP& http_;
    IconikEndpoints endpoints_;
    WallClock now_;
};

}  // namespace pelk
