/*
 * Shows the version text as a label inside a teal capsule. The text is fixed at construction.
 * setTheme sets the teal text colour and stores the theme that paintEvent uses for the capsule.
 */
#include "app/shell/VersionBadge.h"

#include "app/model/AppTexts.h"

#include <QPainter>

namespace pelk {
namespace {

bool present(const char* value) {
    // Null and empty both count as absent, so text("3.2", "") gives "3.2 · ?".
    return value != nullptr && *value != '\0';
}

}  // namespace

VersionBadge::VersionBadge(const char* version, const char* buildNumber, QWidget* parent)
    : QLabel(text(version, buildNumber), parent) {
    setFont(ContentTheme::monospaced(10, QFont::Bold));
    setContentsMargins(10, 7, 10, 7);
    setAlignment(Qt::AlignCenter);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setTheme(theme_);
}

QString VersionBadge::text(const char* version, const char* buildNumber) {
    const QString shortVersion = present(version) ? QString::fromUtf8(version) : texts::development;
    const QString build = present(buildNumber) ? QString::fromUtf8(buildNumber) : QStringLiteral("?");
    return shortVersion + QStringLiteral(" · ") + build;
}

void VersionBadge::setTheme(const ContentTheme& theme) {
    theme_ = theme;
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, theme.teal);
    setPalette(palette);
    update();
}

void VersionBadge::paintEvent(QPaintEvent* event) {
    {
        // The painter lives in this scope so it ends before QLabel::paintEvent opens its own
        // painter on the same widget.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // Dark themes get a stronger tint: 16% against 12%.
        painter.setBrush(withOpacity(theme_.teal, theme_.dark ? 0.16 : 0.12));
        const QRectF capsule(rect());
        painter.drawRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
    }
    QLabel::paintEvent(event);
}

}  // namespace pelk
