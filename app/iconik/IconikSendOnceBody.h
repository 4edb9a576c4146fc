#pragma once

#include <QByteArray>
#include <QIODevice>

#include <algorithm>
#include <cstring>

namespace pelk {

// A request body that can be read through once and never rewound. Qt sends a request again on a
// fresh connection when the first one closed before any answer; with this body it cannot, and the
// request fails instead: a POST that may already have landed is never repeated behind the caller's
// back.
class IconikSendOnceBody final : public QIODevice {
  public:
    explicit IconikSendOnceBody(QByteArray bytes, QObject* parent = nullptr)
        : QIODevice(parent), bytes_(std::move(bytes)) {
        open(QIODevice::ReadOnly);
    }

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return bytes_.size() - offset_ + QIODevice::bytesAvailable(); }
    bool atEnd() const override { return offset_ >= bytes_.size() && QIODevice::bytesAvailable() == 0; }
    // Rewinding is possible only before anything was read.
    bool seek(qint64 position) override { return position == 0 && offset_ == 0; }
    bool reset() override { return seek(0); }

  protected:
    qint64 readData(char* data, qint64 size) override {
        const qint64 count = std::min(size, bytes_.size() - offset_);
        if (count <= 0) return offset_ >= bytes_.size() ? -1 : 0;
        std::memcpy(data, bytes_.constData() + offset_, static_cast<std::size_t>(count));
        offset_ += count;
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

  private:
    QByteArray bytes_;
    qint64 offset_ = 0;
};

}  // namespace pelk
