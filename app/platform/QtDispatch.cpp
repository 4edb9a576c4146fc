#include "app/platform/QtDispatch.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThreadPool>

#include <utility>

namespace pelk {

void QtDispatch::postToMain(std::function<void()> task) {
    // Queued on the application object, which lives on the main thread; a task still queued when
    // the application goes away is discarded with it.
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    QMetaObject::invokeMethod(app, std::move(task), Qt::QueuedConnection);
}

void QtDispatch::postToBackground(std::function<void()> task) {
    QThreadPool::globalInstance()->start(std::move(task));
}

}  // namespace pelk
