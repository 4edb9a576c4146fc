#include "app/platform/QtDispatch.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThreadPool>

#include <utility>

namespace pelk {
namespace {

// Never destroyed: the global pool is waited for when the application ends, and a job stuck on an
// unresponsive share would then keep the process from quitting.
QThreadPool& backgroundPool() {
    static QThreadPool* pool = new QThreadPool;
    return *pool;
}

}  // namespace

void QtDispatch::postToMain(std::function<void()> task) {
    // Queued on the application object, which lives on the main thread; a task still queued when
    // the application goes away is discarded with it.
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    QMetaObject::invokeMethod(app, std::move(task), Qt::QueuedConnection);
}

void QtDispatch::postToBackground(std::function<void()> task) {
    backgroundPool().start(std::move(task));
}

}  // namespace pelk
