/*
 * Lays out the iconik page as a fixed-width column inside a scroll area. A header with icon,
 * titles and version badge comes first; then the account, mapping, actions, asset and status
 * boxes, each bound to the same IconikModel; then a footer note. The view keeps a pointer only to
 * the mapping box, so it can expose that box's expanded state. It reloads the model when the
 * program shows it. Every part uses the light theme.
 */
#include "app/shell/IconikView.h"

#include "app/iconik/IconikModel.h"
#include "app/model/AppTexts.h"
#include "app/platform/LinkIconPainter.h"
#include "app/shell/ContentTheme.h"
#include "app/shell/IconikAccountBox.h"
#include "app/shell/IconikActionsBox.h"
#include "app/shell/IconikAssetBox.h"
#include "app/shell/IconikMappingBox.h"
#include "app/shell/IconikStatusLine.h"
#include "app/shell/VersionBadge.h"
#include "pelk/BuildConfig.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QShowEvent>
#include <QVBoxLayout>

namespace pelk {
namespace {

constexpr int iconSize = 48;

// Builds the header row: the 48-pixel link icon, the title over the tagline, and the version badge
// at the right.
QWidget* header(const char* version, const char* buildNumber, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    auto* icon = new QLabel(row);
    icon->setPixmap(LinkIconPainter::icon(iconSize, true).pixmap(iconSize, iconSize));
    icon->setFixedSize(iconSize, iconSize);
    layout->addWidget(icon);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* title = new QLabel(texts::iconikTitle, row);
    title->setObjectName(QStringLiteral("iconikTitle"));
    title->setFont(ContentTheme::font(22, QFont::Bold));
    auto* tagline = new QLabel(texts::iconikTagline, row);
    tagline->setObjectName(QStringLiteral("iconikTagline"));
    tagline->setFont(ContentTheme::font(13));
    setTextColour(tagline, ContentTheme::make(false).secondary);
    // Stretches above and below centre the two title lines vertically against the icon.
    titles->addStretch();
    titles->addWidget(title);
    titles->addWidget(tagline);
    titles->addStretch();
    layout->addLayout(titles);
    // Pushes the badge to the right edge of the row.
    layout->addStretch();
    auto* badge = new VersionBadge(version, buildNumber, row);
    badge->setObjectName(QStringLiteral("versionBadge"));
    badge->setTheme(ContentTheme::make(false));
    layout->addWidget(badge, 0, Qt::AlignVCenter);
    return row;
}

}  // namespace

// Delegates with the build's own version and build number.
IconikView::IconikView(IconikModel& model, QWidget* parent)
    : IconikView(model, build::version, build::buildNumber, parent) {}

IconikView::IconikView(IconikModel& model, const char* version, const char* buildNumber, QWidget* parent)
    : QScrollArea(parent), model_(model), mapping_(nullptr) {
    const ContentTheme theme = ContentTheme::make(false);
    setPalette(theme.palette());
    setFrameShape(QFrame::NoFrame);
    // The page has a fixed width and the minimum width leaves room for the vertical bar, so
    // horizontal scrolling is never needed.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets the scroll area resize the page, so its height follows its content while its width
    // stays fixed.
    setWidgetResizable(true);

    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("iconikPage"));
    page->setAutoFillBackground(true);
    page->setPalette(theme.palette());
    page->setFixedWidth(pageWidth);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(12);
    column->addWidget(header(version, buildNumber, page));
    column->addWidget(new IconikAccountBox(model, page));
    mapping_ = new IconikMappingBox(model, page);
    column->addWidget(mapping_);
    column->addWidget(new IconikActionsBox(model, page));
    auto* asset = new IconikAssetBox(model, page);
    asset->setObjectName(QStringLiteral("assetBox"));
    column->addWidget(asset);
    column->addWidget(new IconikStatusLine(model, page));
    auto* footer = IconikBox::note(texts::iconikFooter, 11, page);
    footer->setObjectName(QStringLiteral("iconikFooter"));
    column->addWidget(footer);
    // Keeps the boxes at the top when the window is taller than the page.
    column->addStretch();
    setWidget(page);
    // Paints the viewport too, so any area around the page has the light background.
    viewport()->setAutoFillBackground(true);
    viewport()->setPalette(theme.palette());
    // The page's width plus the scroll bar's, so that a long page never covers the boxes.
    setMinimumWidth(pageWidth + verticalScrollBar()->sizeHint().width());
}

bool IconikView::showMapping() const {
    return mapping_->expanded();
}

void IconikView::setShowMapping(bool show) {
    mapping_->setExpanded(show);
}

// load runs only for non-spontaneous show events, those caused by the program showing the widget,
// not those the window system sends when restoring it.
void IconikView::showEvent(QShowEvent* event) {
    // Each time the window comes back it shows the stored sign-in as it is now.
    if (!event->spontaneous()) model_.load();
    QScrollArea::showEvent(event);
}

}  // namespace pelk
