/*
 * Builds the main card: a caption with an accent bar, a headline, an intro, the choose and
 * clipboard buttons, and a copied block holding a divider and the LastCopyRow. Clicks go to
 * AppModel, and changes to the busy state or the copied name rerun sync. The constructor sets no
 * fill, button style or icon; those come only from setTheme. setTheme recolours the card, gives
 * the choose button a fresh style and tints its link glyph.
 */
#include "app/shell/MainCard.h"

#include "app/model/AppModel.h"
#include "app/model/AppTexts.h"
#include "app/platform/LinkIconPainter.h"
#include "app/platform/ShortcutText.h"
#include "app/shell/LastCopyRow.h"
#include "app/shell/PelkPrimaryButtonStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace pelk {

MainCard::MainCard(AppModel& model, QWidget* parent)
    : CardFrame(parent),
      model_(model),
      captionBar_(new CardFrame(this, 2)),
      caption_(new QLabel(texts::caption, this)),
      choose_(new QPushButton(literalText(texts::chooseItem), this)),
      openClipboard_(new QPushButton(literalText(texts::openClipboardLink), this)),
      copiedBlock_(new QWidget(this)),
      divider_(new CardFrame(copiedBlock_, 0)),
      lastCopy_(new LastCopyRow(model, copiedBlock_)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 14, 18, 14);
    column->setSpacing(0);

    auto* captionRow = new QHBoxLayout;
    captionRow->setSpacing(8);
    // A 4 by 16 pixel bar; setTheme fills it with the accent colour.
    captionBar_->setFixedSize(4, 16);
    captionRow->addWidget(captionBar_);
    caption_->setFont(ContentTheme::monospaced(11, QFont::Bold));
    captionRow->addWidget(caption_);
    captionRow->addStretch();
    column->addLayout(captionRow);
    column->addSpacing(8);

    auto* headline = new QLabel(texts::headline, this);
    headline->setFont(ContentTheme::font(22, QFont::DemiBold));
    column->addWidget(headline);
    column->addSpacing(4);
    auto* body = new QLabel(texts::intro, this);
    body->setFont(ContentTheme::font(14));
    body->setWordWrap(true);
    column->addWidget(body);
    column->addSpacing(10);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    choose_->setObjectName(QStringLiteral("chooseItem"));
    choose_->setIconSize(QSize(16, 16));
    choose_->setCursor(Qt::PointingHandCursor);
    openClipboard_->setObjectName(QStringLiteral("openClipboardLink"));
    buttons->addWidget(choose_);
    buttons->addWidget(openClipboard_, 0, Qt::AlignVCenter);
    buttons->addStretch();
    column->addLayout(buttons);

    // Divider and row come and go together, with their spacing.
    auto* copied = new QVBoxLayout(copiedBlock_);
    copied->setContentsMargins(0, 10, 0, 0);
    copied->setSpacing(8);
    // A one-pixel line; setTheme gives it the foreground colour at 12 percent opacity.
    divider_->setFixedHeight(1);
    copied->addWidget(divider_);
    copied->addWidget(lastCopy_);
    column->addWidget(copiedBlock_);
    // The row's room is kept before the first copy, so the window keeps its size.
    QSizePolicy keep = copiedBlock_->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    copiedBlock_->setSizePolicy(keep);

    connect(choose_, &QPushButton::clicked, &model, &AppModel::chooseItem);
    connect(openClipboard_, &QPushButton::clicked, &model, &AppModel::openClipboardLink);
    connect(&model, &AppModel::busyChanged, this, &MainCard::sync);
    connect(&model, &AppModel::copiedNameChanged, this, &MainCard::sync);
    sync();
}

void MainCard::setTheme(const ContentTheme& theme) {
    // Dark themes get a faint snow fill at 7 percent opacity; light themes get plain white.
    setFill(theme.dark ? withOpacity(theme.snow, 0.07) : QColor(Qt::white));
    captionBar_->setFill(theme.teal);
    divider_->setFill(withOpacity(theme.foreground, 0.12));

    // A style per theme: the button keeps the style it was given until it gets another.
    auto* style = new PelkPrimaryButtonStyle(theme.teal, theme.ink);
    style->setParent(choose_);
    choose_->setStyle(style);
    delete chooseStyle_;
    chooseStyle_ = style;
    // Our own link drawing, not the theme's: it is the same glyph on every desktop.
    QImage glyph = LinkIconPainter::iconImage(16, false, std::max<qreal>(devicePixelRatioF(), 1));
    {
        QPainter painter(&glyph);
        // SourceIn keeps the glyph's alpha and replaces its colour with ink.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(QRectF(0, 0, 16, 16), theme.ink);
    }
    // The painter's scope has ended here, so painting is finished before the image becomes a
    // pixmap.
    choose_->setIcon(QIcon(QPixmap::fromImage(glyph)));
    lastCopy_->setTheme(theme);
}

void MainCard::sync() {
    // Both buttons start operations, so both are off while one runs.
    const bool busy = model_.busy();
    choose_->setEnabled(!busy);
    openClipboard_->setEnabled(!busy);
    const bool copied = model_.hasCopiedName();
    // Hiding keeps the retained size, so the card's height is the same before and after the first
    // copy.
    copiedBlock_->setVisible(copied);
}

}  // namespace pelk
