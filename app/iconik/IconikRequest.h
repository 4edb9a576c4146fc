#pragma once

#include <QByteArray>
#include <QList>
#include <QUrl>

#include <chrono>
#include <utility>

namespace pelk {

// A request prepared by an iconik caller: the transport adds no header of its own.
struct IconikRequest {
    QByteArray method = "GET";
    QUrl url;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // The caller's own limit for the whole request; zero leaves only the transport's limits.
    std::chrono::milliseconds timeout{0};
    // Never sent a second time by the transport, even when the connection closed before any answer
    // (such a failure then reaches the caller): for a request that must not take effect twice.
    bool sendOnce = false;
};

// What iconik answered: every status, redirects included, comes back to the caller.
struct IconikResponse {
    QByteArray body;
    int status = 0;
};

}  // namespace pelk
