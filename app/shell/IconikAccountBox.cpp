/*
 * Shows a row of a symbol, a status label and one button, kept in step with the iconik model. sync
 * runs at construction and whenever the model's signed-in or busy state changes. The same button
 * signs out when signed in and signs in otherwise.
 */
#include "app/shell/IconikAccountBox.h"

#include "app/iconik/IconikModel.h"
#include "app/model/AppTexts.h"
#include "app/shell/ContentTheme.h"
#include "app/shell/SymbolView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pelk {

IconikAccountBox::IconikAccountBox(IconikModel& model, QWidget* parent)
    : IconikBox(parent),
      model_(model),
      symbol_(new SymbolView("person.crop.circle", 20, this)),
      label_(new QLabel(this)),
      button_(new QPushButton(this)) {
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    symbol_->setObjectName(QStringLiteral("accountSymbol"));
    label_->setObjectName(QStringLiteral("account"));
    label_->setFont(ContentTheme::font(14, QFont::DemiBold));
    button_->setObjectName(QStringLiteral("signInOut"));
    row->addWidget(symbol_, 0, Qt::AlignVCenter);
    row->addWidget(label_, 1, Qt::AlignVCenter);
    row->addWidget(button_, 0, Qt::AlignVCenter);
    column()->addLayout(row);

    // The action is chosen at click time from the model, so it matches whatever sync last showed
    // on the button.
    connect(button_, &QPushButton::clicked, this, [this] {
        if (model_.signedIn()) {
            model_.signOut();
        } else {
            model_.signIn();
        }
    });
    connect(&model, &IconikModel::signedInChanged, this, &IconikAccountBox::sync);
    connect(&model, &IconikModel::busyChanged, this, &IconikAccountBox::sync);
    sync();
}

void IconikAccountBox::sync() {
    const bool in = model_.signedIn();
    // Colours come from ContentTheme::make(false), fixed here rather than following the view's
    // theme.
    const ContentTheme theme = ContentTheme::make(false);
    symbol_->setSymbol(in ? "checkmark.circle.fill" : "person.crop.circle");
    symbol_->setColour(in ? theme.teal : theme.secondary);
    label_->setText(in ? texts::iconikConnected : texts::iconikConnect);
    button_->setText(in ? texts::iconikSignOut : texts::iconikSignIn);
    // The button is disabled while the model is busy, so it cannot be pressed again while an
    // operation runs.
    button_->setEnabled(!model_.busy());
}

}  // namespace pelk
