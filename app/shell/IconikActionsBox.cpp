/*
 * Builds a heading, a help note, a row of three buttons and a separate continue button below them.
 * Each of the three asks the model to choose a file for its own kind of action, and continue calls
 * the model's continuePending. sync runs at construction and on any of four model signals, and
 * sets which buttons can be pressed and whether continue shows.
 */
#include "app/shell/IconikActionsBox.h"

#include "app/iconik/IconikModel.h"
#include "app/model/AppTexts.h"
#include "app/platform/ShortcutText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pelk {

IconikActionsBox::IconikActionsBox(IconikModel& model, QWidget* parent)
    : IconikBox(parent),
      model_(model),
      open_(new QPushButton(literalText(texts::openInIconik), this)),
      copy_(new QPushButton(literalText(texts::copyTeamLink), this)),
      share_(new QPushButton(literalText(texts::createShareLink), this)),
      continue_(new QPushButton(literalText(texts::continuePending), this)) {
    column()->addWidget(heading(texts::iconikCaption, this));
    column()->addWidget(note(texts::iconikActionsHelp, 13, this));
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    open_->setObjectName(QStringLiteral("openInIconik"));
    copy_->setObjectName(QStringLiteral("copyTeamLink"));
    share_->setObjectName(QStringLiteral("createShareLink"));
    for (QPushButton* button : {open_, copy_, share_}) row->addWidget(button);
    // The stretch keeps the three buttons at their natural width on the left.
    row->addStretch();
    column()->addLayout(row);
    continue_->setObjectName(QStringLiteral("continuePending"));
    // On its own line, aligned left so that it does not stretch across the box.
    column()->addWidget(continue_, 0, Qt::AlignLeft);

    // The model is the context object, so these connections end when the model is destroyed.
    connect(open_, &QPushButton::clicked, &model, [&model] { model.chooseFile(IconikAction::Kind::open); });
    connect(copy_, &QPushButton::clicked, &model, [&model] { model.chooseFile(IconikAction::Kind::copy); });
    connect(share_, &QPushButton::clicked, &model, [&model] { model.chooseFile(IconikAction::Kind::share); });
    connect(continue_, &QPushButton::clicked, &model, &IconikModel::continuePending);
    // One signal for each piece of state that sync reads, each leading to a full sync.
    for (auto signal : {&IconikModel::busyChanged, &IconikModel::signedInChanged,
                        &IconikModel::mappingChanged, &IconikModel::pendingChanged}) {
        connect(&model, signal, this, &IconikActionsBox::sync);
    }
    sync();
}

void IconikActionsBox::sync() {
    const bool busy = model_.busy();
    for (QPushButton* button : {open_, copy_, share_}) button->setEnabled(!busy);
    // Shown only while the model holds a pending action.
    continue_->setVisible(model_.hasPending());
    // Continuing needs a sign-in, a mapping and no running operation; for example, signed in with
    // a pending action but no mapping shows the button greyed out.
    continue_->setEnabled(model_.signedIn() && model_.hasMapping() && !busy);
}

}  // namespace pelk
