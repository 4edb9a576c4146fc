/*
 * Reads the system clipboard anew on each call and answers nothing when there is no data or not
 * the wanted format: urlString gives the first entry of a URI list, plainString gives the plain
 * text.
 */
#include "app/platform/QtClipboardText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace pelk {

std::optional<QString> QtClipboardText::urlString() const {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    const QString uriList = QStringLiteral("text/uri-list");
    if (!data || !data->hasFormat(uriList)) return std::nullopt;
    // Read the list as written (RFC 2483) rather than through QUrl, which would re-encode the link.
    const QList<QByteArray> lines = data->data(uriList).split('\n');
    for (const QByteArray& line : lines) {
        const QByteArray entry = line.trimmed();
        // Skips blank lines and "#" comment lines; trimmed also drops the CR of each CRLF line.
        if (!entry.isEmpty() && !entry.startsWith('#')) return QString::fromUtf8(entry);
    }
    return std::nullopt;
}

std::optional<QString> QtClipboardText::plainString() const {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasText()) return std::nullopt;
    return data->text();
}

}  // namespace pelk
