/*
 * Builds the asset box in three parts: the selected file's name with a button to view the asset, a
 * share panel of expiry, download and password options with a create button, and a row with the
 * last copied link and a button to copy it again. Each control writes its change to the model, and
 * sync reads every value back, once at construction and on each of nine model signals. The box
 * hides itself while the model has no asset ID. The share panel shows only when the share is
 * ready, and the copied row only when a URL is held.
 */
#include "app/shell/IconikAssetBox.h"

#include "app/iconik/IconikModel.h"
#include "app/model/AppTexts.h"
#include "app/platform/ShortcutText.h"
#include "app/shell/ContentTheme.h"
#include "app/shell/PelkPrimaryButtonStyle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pelk {

IconikAssetBox::IconikAssetBox(IconikModel& model, QWidget* parent)
    : IconikBox(parent),
      model_(model),
      name_(selectableLine(this)),
      view_(new QPushButton(literalText(texts::viewAsset), this)),
      share_(new QWidget(this)),
      days_(new QComboBox(share_)),
      original_(new QCheckBox(literalText(texts::allowOriginal), share_)),
      proxy_(new QCheckBox(literalText(texts::allowProxy), share_)),
      password_(new QLineEdit(share_)),
      create_(new QPushButton(literalText(texts::createAndCopy), share_)),
      copied_(new QWidget(this)),
      url_(selectableLine(copied_)),
      copyAgain_(new QPushButton(literalText(texts::copyAgain), copied_)) {
    auto* nameRow = new QHBoxLayout;
    name_->setObjectName(QStringLiteral("selectedName"));
    name_->setFont(ContentTheme::font(14, QFont::DemiBold));
    view_->setObjectName(QStringLiteral("viewAsset"));
    // The name takes the spare width and scrolls inside its line, so a long name does not push the
    // view button out.
    nameRow->addWidget(name_, 1);
    nameRow->addWidget(view_);
    column()->addLayout(nameRow);

    share_->setObjectName(QStringLiteral("shareOptions"));
    auto* options = new QVBoxLayout(share_);
    // A small top margin separates the share options from the name row.
    options->setContentsMargins(0, 4, 0, 0);
    options->setSpacing(8);
    options->addWidget(heading(texts::externalShare, share_));
    options->addWidget(note(texts::externalShareHelp, 11, share_));
    auto* picker = new QWidget(share_);
    // The fixed width keeps the label and the combo box together instead of stretching them across
    // the box.
    picker->setFixedWidth(240);
    auto* pickerRow = new QHBoxLayout(picker);
    pickerRow->setContentsMargins(0, 0, 0, 0);
    auto* pickerLabel = new QLabel(texts::expiresAfter, picker);
    // The buddy ties the label to the combo box, so the label's mnemonic, if any, focuses it.
    pickerLabel->setBuddy(days_);
    days_->setObjectName(QStringLiteral("expiry"));
    days_->setAccessibleName(texts::expiresAfter);
    // Each item stores its number of days as data, which the activated handler sends to the model
    // and sync finds again with findData; choosing the third item sends 7.
    for (int days : expiryChoices) days_->addItem(texts::expiryDays(days), days);
    pickerRow->addWidget(pickerLabel);
    pickerRow->addWidget(days_, 1);
    options->addWidget(picker);
    original_->setObjectName(QStringLiteral("originalDownload"));
    proxy_->setObjectName(QStringLiteral("proxyDownload"));
    options->addWidget(original_);
    options->addWidget(proxy_);
    password_->setObjectName(QStringLiteral("sharePassword"));
    password_->setEchoMode(QLineEdit::Password);
    password_->setPlaceholderText(texts::sharePasswordPlaceholder);
    password_->setAccessibleName(texts::sharePasswordPlaceholder);
    password_->setMaximumWidth(330);
    options->addWidget(password_);
    create_->setObjectName(QStringLiteral("createShare"));
    const ContentTheme theme = ContentTheme::make(false);
    auto* style = new PelkPrimaryButtonStyle(theme.teal, theme.ink);
    // The style is given create_ as parent so it is deleted with the button, since setStyle does
    // not take ownership of a style.
    style->setParent(create_);
    create_->setStyle(style);
    create_->setFont(ContentTheme::font(13, QFont::DemiBold));
    options->addWidget(create_, 0, Qt::AlignLeft);
    column()->addWidget(share_);

    copied_->setObjectName(QStringLiteral("copiedLink"));
    auto* copiedRow = new QHBoxLayout(copied_);
    copiedRow->setContentsMargins(0, 0, 0, 0);
    url_->setObjectName(QStringLiteral("copiedURL"));
    copyAgain_->setObjectName(QStringLiteral("copyAgain"));
    copiedRow->addWidget(url_, 1);
    copiedRow->addWidget(copyAgain_);
    column()->addWidget(copied_);

    connect(view_, &QPushButton::clicked, &model, &IconikModel::openAsset);
    // activated fires only on a user's choice, not when sync sets the index, so syncing does not
    // write back to the model.
    connect(days_, &QComboBox::activated, this,
            [this](int index) { model_.setDays(days_->itemData(index).toInt()); });
    // clicked, like textEdited below, comes only from the user, so sync's setChecked and setText
    // do not loop back into the model.
    connect(original_, &QCheckBox::clicked, &model, &IconikModel::setOriginalDownload);
    connect(proxy_, &QCheckBox::clicked, &model, &IconikModel::setProxyDownload);
    connect(password_, &QLineEdit::textEdited, &model, &IconikModel::setPassword);
    connect(create_, &QPushButton::clicked, &model, &IconikModel::createShare);
    connect(copyAgain_, &QPushButton::clicked, &model, &IconikModel::copyAgain);
    // Nine signals, one for each value that sync reads, each leading to a full sync.
    for (auto signal :
         {&IconikModel::assetIDChanged, &IconikModel::busyChanged, &IconikModel::selectedNameChanged,
          &IconikModel::shareReadyChanged, &IconikModel::daysChanged, &IconikModel::originalDownloadChanged,
          &IconikModel::proxyDownloadChanged, &IconikModel::passwordChanged,
          &IconikModel::copiedURLChanged}) {
        connect(&model, signal, this, &IconikAssetBox::sync);
    }
    sync();
}

void IconikAssetBox::sync() {
    // With no asset ID the whole box hides, whatever the other state.
    setVisible(model_.assetID().has_value());
    // Disabling the box disables every child control at once while the model is busy.
    setEnabled(!model_.busy());
    setLine(name_, model_.selectedName());
    share_->setVisible(model_.shareReady());
    // A model value of 5 matches none of 1, 3, 7, 14 and 30, so the index is -1.
    const int index = days_->findData(model_.days());
    // A number of days the picker does not offer shows as no choice rather than a wrong one.
    days_->setCurrentIndex(index);
    original_->setChecked(model_.originalDownload());
    proxy_->setChecked(model_.proxyDownload());
    // The text is set only when it differs, so a sync does not reset the field, or its cursor,
    // while the user types.
    if (password_->text() != model_.password()) password_->setText(model_.password());
    const auto& url = model_.copiedURL();
    copied_->setVisible(url.has_value());
    // Without a URL the line is cleared, so no stale link stays in the hidden row.
    setLine(url_, url ? QString::fromStdString(url->string()) : QString());
}

}  // namespace pelk
