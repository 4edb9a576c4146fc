/*
 * Builds the status card as one row: a busy indicator and a symbol sharing the leading slot, the
 * status text in a fixed-height scroller, and a Cancel button. sync runs at construction, on each
 * of the model's busy, status and error signals, and after setTheme. It shows either the indicator
 * with Cancel or the symbol alone, and picks error or normal colours from the stored theme.
 */
#include "app/shell/StatusCard.h"

#include "app/model/AppModel.h"
#include "app/model/AppTexts.h"
#include "app/platform/ShortcutText.h"
#include "app/shell/BusyIndicator.h"
#include "app/shell/SymbolView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

namespace pelk {

StatusCard::StatusCard(AppModel& model, QWidget* parent)
    : CardFrame(parent),
      model_(model),
      busy_(new BusyIndicator(this)),
      symbol_(new SymbolView("info.circle", 16, this)),
      status_(new QLabel(this)),
      cancel_(new QPushButton(literalText(texts::cancel), this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 8, 14, 8);
    row->setSpacing(10);
    busy_->setObjectName(QStringLiteral("progress"));
    symbol_->setObjectName(QStringLiteral("statusSymbol"));
    row->addWidget(busy_, 0, Qt::AlignVCenter);
    row->addWidget(symbol_, 0, Qt::AlignVCenter);

    status_->setObjectName(QStringLiteral("operationStatus"));
    status_->setFont(ContentTheme::font(12));
    status_->setWordWrap(true);
    status_->setTextFormat(Qt::PlainText);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    status_->setCursor(Qt::IBeamCursor);
    // Room for three lines whatever the text, so the window keeps its size; a longer text scrolls.
    auto* scroller = new QScrollArea(this);
    scroller->setObjectName(QStringLiteral("statusScroller"));
    scroller->setWidget(status_);
    // With widgetResizable set and the horizontal bar turned off, the label takes the viewport's
    // width and wraps instead of scrolling sideways.
    scroller->setWidgetResizable(true);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The height is three lines at the label's line spacing plus 2. With 16-pixel spacing the
    // scroller is 50 pixels high.
    scroller->setFixedHeight(status_->fontMetrics().lineSpacing() * statusLines + 2);
    // Neither the viewport nor the label fills its background, so the card's own fill shows behind
    // the text.
    scroller->viewport()->setAutoFillBackground(false);
    status_->setAutoFillBackground(false);
    status_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(scroller, 1);

    cancel_->setObjectName(QStringLiteral("cancel"));
    row->addWidget(cancel_, 0, Qt::AlignVCenter);
    connect(cancel_, &QPushButton::clicked, &model, &AppModel::cancelWaiting);

    for (auto signal : {&AppModel::busyChanged, &AppModel::statusChanged, &AppModel::isErrorChanged}) {
        connect(&model, signal, this, &StatusCard::sync);
    }
    sync();
}

void StatusCard::setTheme(const ContentTheme& theme) {
    // Stored because sync reads its colours from theme_. Until the first call, theme_ holds the
    // light theme.
    theme_ = theme;
    busy_->setColour(theme.foreground);
    sync();
}

void StatusCard::sync() {
    const bool busy = model_.busy();
    const bool error = model_.isError();
    busy_->setVisible(busy);
    symbol_->setVisible(!busy);
    symbol_->setSymbol(error ? "exclamationmark.circle" : "info.circle");
    symbol_->setColour(error ? theme_.orange : theme_.secondary);
    cancel_->setVisible(busy);
    // Status texts are the system's own sentences, never markup.
    status_->setText(model_.status());
    setFill(error ? withOpacity(theme_.orange, 0.09) : withOpacity(theme_.teal, 0.10));
}

}  // namespace pelk
