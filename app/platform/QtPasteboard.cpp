#include "app/platform/QtPasteboard.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QMimeData>
#include <QString>

#include <memory>

namespace pelk {
namespace {

QClipboard* systemClipboard() {
    // qobject_cast: a plain QCoreApplication has no clipboard.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return nullptr;
    return QGuiApplication::clipboard();
}

QByteArray bytes(const std::string& data) {
    return QByteArray(data.data(), static_cast<qsizetype>(data.size()));
}

}  // namespace

QtPasteboard::QtPasteboard(QClipboard::Mode mode) : mode_(mode) {}

void QtPasteboard::clear() {
    if (QClipboard* clipboard = systemClipboard()) clipboard->clear(mode_);
}

bool QtPasteboard::write(const std::vector<PasteboardRepresentation>& item) {
    QClipboard* clipboard = systemClipboard();
    if (!clipboard) return false;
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
    // The clipboard owns the data from here on, also when it refuses it.
    clipboard->setMimeData(data.release(), mode_);
    return clipboard->mimeData(mode_) == written;
}

}  // namespace pelk
