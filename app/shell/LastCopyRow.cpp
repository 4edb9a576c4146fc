/*
 * Shows the last copied item's name with buttons to copy it again or reveal it, forwarding both
 * clicks to AppModel. sync refreshes the name and the reveal button whenever the copied name or
 * the busy state changes.
 */
#include "app/shell/LastCopyRow.h"

#include "app/model/AppModel.h"
#include "app/model/AppTexts.h"
#include "app/platform/ShortcutText.h"
#include "app/shell/ElidedLabel.h"
#include "app/shell/SymbolView.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace pelk {

LastCopyRow::LastCopyRow(AppModel& model, QWidget* parent)
    : QWidget(parent),
      model_(model),
      tick_(new SymbolView("checkmark.circle.fill", 18, this)),
      name_(new ElidedLabel(this)),
      copyAgain_(new QPushButton(literalText(texts::copyAgain), this)),
      reveal_(new QPushButton(literalText(texts::reveal), this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(tick_);
    name_->setObjectName(QStringLiteral("copiedName"));
    name_->setFont(ContentTheme::font(13, QFont::Medium));
    row->addWidget(name_, 1);
    copyAgain_->setObjectName(QStringLiteral("copyAgain"));
    reveal_->setObjectName(QStringLiteral("reveal"));
    row->addWidget(copyAgain_);
    row->addWidget(reveal_);

    connect(copyAgain_, &QPushButton::clicked, &model, &AppModel::copyAgain);
    connect(reveal_, &QPushButton::clicked, &model, &AppModel::openCopiedLink);
    connect(&model, &AppModel::copiedNameChanged, this, &LastCopyRow::sync);
    connect(&model, &AppModel::busyChanged, this, &LastCopyRow::sync);
    // Fills the name at once, so the row is right before the first model signal.
    sync();
}

// Only the tick is recoloured; the name and buttons take their colours from the palette.
void LastCopyRow::setTheme(const ContentTheme& theme) {
    tick_->setColour(theme.teal);
}

void LastCopyRow::sync() {
    name_->setText(model_.copiedNameText());
    // Only reveal is disabled while busy; copy again stays enabled.
    reveal_->setEnabled(!model_.busy());
}

}  // namespace pelk
