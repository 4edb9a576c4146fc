/*
 * Builds the header row: a 64-pixel square the view paints itself, the title over the tagline, the
 * iconik button wired to the model, the version badge and a menu button that stays hidden until it
 * gets a menu. setTheme records whether the appearance is dark, recolours the tagline and badge,
 * and redraws the three-bar menu icon at the screen's pixel ratio. paintEvent draws the link icon
 * into the square's geometry and, when dark, a faint outline around the icon's tile.
 */
#include "app/shell/HeaderView.h"

#include "app/model/AppModel.h"
#include "app/model/AppTexts.h"
#include "app/platform/LinkIconPainter.h"
#include "app/platform/ShortcutText.h"
#include "app/shell/VersionBadge.h"
#include "core/link/LinkArtwork.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace pelk {

namespace {
// Side of the square that icon_ reserves; paintEvent draws into that widget's geometry.
constexpr int iconSize = 64;
}

HeaderView::HeaderView(AppModel& model, const char* version, const char* buildNumber, QWidget* parent)
    : QWidget(parent),
      icon_(new QWidget(this)),
      tagline_(new QLabel(texts::tagline, this)),
      iconik_(new QPushButton(literalText(texts::iconik), this)),
      badge_(new VersionBadge(version, buildNumber, this)),
      menuButton_(new QToolButton(this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);

    // Painted by this view, so that it is sharp at any pixel ratio.
    icon_->setFixedSize(iconSize, iconSize);
    row->addWidget(icon_);

    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* title = new QLabel(texts::appName, this);
    title->setObjectName(QStringLiteral("title"));
    title->setFont(ContentTheme::font(30, QFont::Bold));
    tagline_->setFont(ContentTheme::font(14));
    // Stretches above and below the two lines centre them vertically beside the icon.
    titles->addStretch();
    titles->addWidget(title);
    titles->addWidget(tagline_);
    titles->addStretch();
    row->addLayout(titles);
    // This stretch pushes the iconik button, the badge and the menu button to the row's right end.
    row->addStretch();

    iconik_->setObjectName(QStringLiteral("iconik"));
    // The model is the connection's context object, so the connection ends if the model is
    // destroyed.
    connect(iconik_, &QPushButton::clicked, &model, [&model] { model.showIconik(); });
    row->addWidget(iconik_, 0, Qt::AlignVCenter);
    badge_->setObjectName(QStringLiteral("versionBadge"));
    row->addWidget(badge_, 0, Qt::AlignVCenter);

    menuButton_->setObjectName(QStringLiteral("primaryMenu"));
    menuButton_->setIconSize(QSize(16, 16));
    menuButton_->setToolTip(texts::mainMenu);
    menuButton_->setAccessibleName(texts::mainMenu);
    menuButton_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    menuButton_->setMinimumSize(34, 30);
    // The menu opens below the button, without the arrow a style adds to a button with a menu.
    connect(menuButton_, &QToolButton::clicked, this, [this] {
        // primaryMenu_ is a QPointer, so a deleted menu reads as null and the click does nothing;
        // otherwise the menu opens at the button's bottom-left corner in global coordinates.
        if (primaryMenu_) primaryMenu_->popup(menuButton_->mapToGlobal(QPoint(0, menuButton_->height())));
    });
    // Hidden until setPrimaryMenu supplies a menu.
    menuButton_->hide();
    row->addWidget(menuButton_, 0, Qt::AlignVCenter);
}

void HeaderView::setPrimaryMenu(QMenu* menu) {
    primaryMenu_ = menu;
    // Passing null hides the button again.
    menuButton_->setVisible(menu != nullptr);
}

void HeaderView::setTheme(const ContentTheme& theme) {
    // Kept for paintEvent, which the following update() schedules, to decide whether the tile
    // outline is drawn.
    dark_ = theme.dark;
    update();
    setTextColour(tagline_, theme.secondary);
    badge_->setTheme(theme);
    // GNOME's menu symbol, three bars, in the text colour of the appearance.
    const qreal ratio = std::max<qreal>(devicePixelRatioF(), 1);
    QPixmap bars(QSize(16, 16) * ratio);
    bars.setDevicePixelRatio(ratio);
    bars.fill(Qt::transparent);
    {
        // The painter lives in its own block so that it has finished with the pixmap before the
        // pixmap becomes the icon.
        QPainter painter(&bars);
        painter.setRenderHint(QPainter::Antialiasing);
        // Three bars 12 wide and 2 high at y 3, 7 and 11, in logical units that the pixmap's ratio
        // scales.
        for (int y : {3, 7, 11}) painter.fillRect(QRectF(2, y, 12, 2), theme.foreground);
    }
    menuButton_->setIcon(QIcon(bars));
}

void HeaderView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The square is the child's geometry in this view's coordinates; the child only reserves the
    // space.
    const QRectF square(icon_->geometry());
    LinkIconPainter::paint(painter, square, true);
    if (dark_) {
        // The ink tile on an ink background: a faint edge keeps its shape.
        const auto tile = LinkArtwork::icon(square.width(), true).tile;
        // Nothing is outlined when the artwork has no tile.
        if (tile) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(withOpacity(LinkIconPainter::snow(), 0.14), 1));
            painter.setBrush(Qt::NoBrush);
            // The tile's rectangle is relative to the square, so it is offset by the square's
            // origin and inset half a pixel so that the 1-pixel pen falls on whole pixels.
            painter.drawRoundedRect(
                QRectF(square.x() + tile->x, square.y() + tile->y, tile->width, tile->height)
                    .adjusted(0.5, 0.5, -0.5, -0.5),
                tile->radius, tile->radius);
        }
    }
}

}  // namespace pelk
