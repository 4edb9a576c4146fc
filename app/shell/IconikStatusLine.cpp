/*
 * Shows the iconik model's status as one tinted row and keeps it current. The four model signals
 * that cover busy state, text, error flag and cancellability each rerun sync, which rebuilds the
 * whole row from the model. Cancel forwards straight to the model.
 */
#include "app/shell/IconikStatusLine.h"

#include "app/iconik/IconikModel.h"
#include "app/model/AppTexts.h"
#include "app/platform/ShortcutText.h"
#include "app/shell/BusyIndicator.h"
#include "app/shell/ContentTheme.h"
#include "app/shell/SymbolView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace pelk {

IconikStatusLine::IconikStatusLine(IconikModel& model, QWidget* parent)
    : CardFrame(parent, 10),
      model_(model),
      busy_(new BusyIndicator(this)),
      symbol_(new SymbolView("info.circle", 16, this)),
      status_(new QLabel(this)),
      cancel_(new QPushButton(literalText(texts::cancel), this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(10);
    busy_->setObjectName(QStringLiteral("progress"));
    // Uses the light theme's foreground regardless of the desktop, matching the always-light page.
    busy_->setColour(ContentTheme::make(false).foreground);
    symbol_->setObjectName(QStringLiteral("statusSymbol"));
    row->addWidget(busy_, 0, Qt::AlignVCenter);
    row->addWidget(symbol_, 0, Qt::AlignVCenter);
    status_->setObjectName(QStringLiteral("iconikStatus"));
    status_->setFont(ContentTheme::font(12));
    status_->setWordWrap(true);
    // Status texts are the system's own sentences and error descriptions, never markup.
    status_->setTextFormat(Qt::PlainText);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    status_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(status_, 1);
    cancel_->setObjectName(QStringLiteral("cancel"));
    row->addWidget(cancel_, 0, Qt::AlignVCenter);

    connect(cancel_, &QPushButton::clicked, &model, &IconikModel::cancel);
    for (auto signal : {&IconikModel::busyChanged, &IconikModel::statusChanged, &IconikModel::isErrorChanged,
                        &IconikModel::canCancelChanged}) {
        connect(&model, signal, this, &IconikStatusLine::sync);
    }
    // Fills the row once, so it is right before the model emits anything.
    sync();
}

void IconikStatusLine::sync() {
    const ContentTheme theme = ContentTheme::make(false);
    const bool busy = model_.busy();
    const bool error = model_.isError();
    // Exactly one of the spinner and the symbol is visible, so the row's width stays steady.
    busy_->setVisible(busy);
    symbol_->setVisible(!busy);
    symbol_->setSymbol(error ? "exclamationmark.circle" : "info.circle");
    symbol_->setColour(error ? theme.orange : theme.teal);
    status_->setText(model_.status());
    // Cancel appears only while the model says the running operation can be cancelled.
    cancel_->setVisible(model_.canCancel());
    // Mixes snow with the same colour the symbol uses, by the factor 0.12, so the card's tint
    // always agrees with the symbol.
    setFill(blend(theme.snow, error ? theme.orange : theme.teal, 0.12));
}

}  // namespace pelk
