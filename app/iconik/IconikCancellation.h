#pragma once

#include <QObject>

namespace pelk {

// Handed to an asynchronous iconik operation so that its caller can stop it; cancelling aborts the
// network transfer at once. Cancelling twice does nothing more.
class IconikCancellation : public QObject {
    Q_OBJECT

  public:
    bool isCancelled() const { return cancelled_; }
    void cancel() {
        if (cancelled_) return;
        cancelled_ = true;
        emit cancelled();
    }

  signals:
    void cancelled();

  private:
    bool cancelled_ = false;
};

}  // namespace pelk
