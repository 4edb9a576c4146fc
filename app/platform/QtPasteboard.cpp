#include "app/platform/QtPasteboard.h"

#include "app/platform/WaylandSelectionProbe.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QMimeData>
#include <QString>

#include <algorithm>
#include <memory>
#include <string>

namespace pelk {
namespace {

QClipboard* systemClipboard() {
    // qobject_cast: a plain QCoreApplication has no clipboard.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return nullptr;
    return QGuiApplication::clipboard();
}

bool onWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// A Wayland compositor hands the clipboard only to the client whose surface has keyboard focus and
// ignores everyone else without a word, while Qt goes on answering with the data it offered. An
// unfocused client cannot read the clipboard back either.
bool unfocusedOnWayland() {
    return onWayland() && QGuiApplication::focusWindow() == nullptr;
}

QByteArray bytes(const std::string& data) {
    return QByteArray(data.data(), static_cast<qsizetype>(data.size()));
}

}  // namespace

QtPasteboard::QtPasteboard(QClipboard::Mode mode) : mode_(mode) {}

QtPasteboard::~QtPasteboard() = default;

void QtPasteboard::clear() {
    QClipboard* clipboard = systemClipboard();
    // Without the focus on Wayland the write that follows fails; what another application copied stays.
    if (!clipboard || unfocusedOnWayland()) return;
    clipboard->clear(mode_);
}

bool QtPasteboard::write(const std::vector<PasteboardRepresentation>& item) {
    QClipboard* clipboard = systemClipboard();
    if (!clipboard || unfocusedOnWayland()) return false;
    if (onWayland() && mode_ == QClipboard::Clipboard && !probed_) {
        probe_ = WaylandSelectionProbe::create();
        probed_ = true;
    }
    const std::uint64_t announcedBefore = probe_ && mode_ == QClipboard::Clipboard ? probe_->sync() : 0;

    auto data = std::make_unique<QMimeData>();
    for (const auto& representation : item) {
        const QString type = QString::fromStdString(representation.type);
        if (type == QLatin1String("text/plain")) {
            // Through setText so that Qt also offers it under the X11 text targets.
            data->setText(QString::fromUtf8(bytes(representation.data)));
        } else if (type == QLatin1String("text/uri-list")) {
            QByteArray list = bytes(representation.data);
            if (!list.endsWith("\r\n")) list += "\r\n";
            data->setData(type, list);
        } else {
            data->setData(type, bytes(representation.data));
            if (type == QLatin1String("text/rtf")) {
                data->setData(QStringLiteral("text/richtext"), bytes(representation.data));
            }
        }
    }
    const QMimeData* written = data.get();
    // The clipboard owns the data from here on, also when it refuses it. On X11 Qt checks that it
    // became the selection owner and drops the data otherwise, so this reads the owner back.
    clipboard->setMimeData(data.release(), mode_);
    if (clipboard->mimeData(mode_) != written) return false;
    return compositorTook(*written, announcedBefore);
}

bool QtPasteboard::compositorTook(const QMimeData& written, std::uint64_t announcedBefore) {
    if (!probe_ || mode_ != QClipboard::Clipboard) return true;
    // Taken means announced back as a new selection that offers every type written.
    const std::uint64_t announced = probe_->sync();
    if (announced == announcedBefore) return false;
    const std::vector<std::string>& offered = probe_->types();
    for (const QString& format : written.formats()) {
        if (std::find(offered.begin(), offered.end(), format.toStdString()) == offered.end()) return false;
    }
    return true;
}

}  // namespace pelk
