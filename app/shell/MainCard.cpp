#include "app/shell/MainCard.h"

#include "app/model/AppModel.h"
#include "app/platform/LinkIconPainter.h"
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
      caption_(new QLabel(QStringLiteral("RIGHT CLICK. COPY. SHARE."), this)),
      // "&&" is a literal ampersand in a button's text; one "&" would mark a mnemonic.
      choose_(new QPushButton(QStringLiteral("Choose item && copy link"), this)),
      openClipboard_(new QPushButton(QStringLiteral("Open link from clipboard"), this)),
      copiedBlock_(new QWidget(this)),
      divider_(new CardFrame(copiedBlock_, 0)),
      lastCopy_(new LastCopyRow(model, copiedBlock_)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(22, 22, 22, 22);
    column->setSpacing(0);

    auto* captionRow = new QHBoxLayout;
    captionRow->setSpacing(8);
    captionBar_->setFixedSize(4, 16);
    captionRow->addWidget(captionBar_);
    caption_->setFont(ContentTheme::monospaced(11, QFont::Bold));
    captionRow->addWidget(caption_);
    captionRow->addStretch();
    column->addLayout(captionRow);
    column->addSpacing(12);

    auto* headline = new QLabel(QStringLiteral("Bring your team straight to the file."), this);
    headline->setFont(ContentTheme::font(22, QFont::DemiBold));
    column->addWidget(headline);
    column->addSpacing(6);
    auto* body = new QLabel(QStringLiteral("Choose a file or folder on the NAS. We’ll copy a link with its "
                                           "name, ready to paste into Slack."),
                            this);
    body->setFont(ContentTheme::font(14));
    body->setWordWrap(true);
    column->addWidget(body);
    column->addSpacing(18);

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
    copied->setContentsMargins(0, 16, 0, 0);
    copied->setSpacing(14);
    divider_->setFixedHeight(1);
    copied->addWidget(divider_);
    copied->addWidget(lastCopy_);
    column->addWidget(copiedBlock_);

    connect(choose_, &QPushButton::clicked, &model, &AppModel::chooseItem);
    connect(openClipboard_, &QPushButton::clicked, &model, &AppModel::openClipboardLink);
    connect(&model, &AppModel::busyChanged, this, &MainCard::sync);
    connect(&model, &AppModel::copiedNameChanged, this, &MainCard::sync);
    sync();
}

void MainCard::setTheme(const ContentTheme& theme) {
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
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(QRectF(0, 0, 16, 16), theme.ink);
    }
    choose_->setIcon(QIcon(QPixmap::fromImage(glyph)));
    lastCopy_->setTheme(theme);
}

void MainCard::sync() {
    const bool busy = model_.busy();
    choose_->setEnabled(!busy);
    openClipboard_->setEnabled(!busy);
    const bool copied = model_.hasCopiedName();
    copiedBlock_->setVisible(copied);
}

}  // namespace pelk
