/*
 * Builds the NAS mapping section as a two-way binding to IconikModel. Typing in the sample asset
 * and path fields goes to the model, and the verify and storage buttons call into it. The model's
 * change signals call sync or syncCandidates, which redraw from the model's state. sync is the one
 * place that reads the mapping, the sample texts, the details, the sign-in and the busy state.
 * syncCandidates rebuilds the storage buttons and then calls sync, so their enabled state follows
 * busy. The outer disclosure shows or hides the whole body; the inner one shows or hides the
 * recorded details.
 */
#include "app/shell/IconikMappingBox.h"

#include "app/iconik/IconikModel.h"
#include "app/model/AppTexts.h"
#include "app/shell/ContentTheme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace pelk {
namespace {

// Sets the arrow here as well as in the lambda: setChecked runs before the connection exists, so
// its toggled signal would not reach the lambda and the first arrow would be wrong.
QToolButton* disclosure(const QString& text, bool expanded, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setCheckable(true);
    button->setChecked(expanded);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
    QObject::connect(button, &QToolButton::toggled, button,
                     [button](bool on) { button->setArrowType(on ? Qt::DownArrow : Qt::RightArrow); });
    return button;
}

QString text(const std::string& s) {
    return QString::fromStdString(s);
}

}  // namespace

// The heading starts with empty text; sync, reached through syncCandidates at the end, sets it
// from whether a mapping exists.
IconikMappingBox::IconikMappingBox(IconikModel& model, QWidget* parent)
    : IconikBox(parent),
      model_(model),
      disclosure_(disclosure(QString(), true, this)),
      body_(new QWidget(this)),
      asset_(new QLineEdit(body_)),
      path_(new QLineEdit(body_)),
      diagnostics_(disclosure(texts::mappingDiagnostics, false, body_)),
      details_(new QLabel(body_)),
      candidates_(new QWidget(body_)),
      candidateColumn_(new QVBoxLayout(candidates_)),
      verify_(new QPushButton(texts::verifyMapping, body_)),
      storage_(new QLabel(body_)) {
    disclosure_->setObjectName(QStringLiteral("mappingDisclosure"));
    disclosure_->setFont(ContentTheme::font(14, QFont::DemiBold));
    column()->addWidget(disclosure_, 0, Qt::AlignLeft);

    body_->setObjectName(QStringLiteral("mappingBody"));
    auto* inner = new QVBoxLayout(body_);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(8);
    inner->addWidget(note(texts::mappingHelp, 11, body_));
    asset_->setObjectName(QStringLiteral("sampleAsset"));
    asset_->setPlaceholderText(texts::sampleAssetPlaceholder);
    // A placeholder is no name: a screen reader would announce two unnamed fields.
    asset_->setAccessibleName(texts::sampleAssetPlaceholder);
    path_->setObjectName(QStringLiteral("samplePath"));
    path_->setPlaceholderText(texts::samplePathPlaceholder);
    path_->setAccessibleName(texts::samplePathPlaceholder);
    inner->addWidget(asset_);
    inner->addWidget(path_);

    diagnostics_->setObjectName(QStringLiteral("diagnosticsDisclosure"));
    diagnostics_->setFont(ContentTheme::font(12));
    inner->addWidget(diagnostics_, 0, Qt::AlignLeft);
    details_->setObjectName(QStringLiteral("mappingDetails"));
    details_->setTextFormat(Qt::PlainText);
    details_->setWordWrap(true);
    details_->setFont(ContentTheme::monospaced(11));
    details_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Shown only when the model has details and the diagnostics disclosure is checked; sync
    // decides this on every change.
    details_->setVisible(false);
    inner->addWidget(details_);
    // Toggling runs sync rather than setVisible, so a checked disclosure still shows nothing while
    // the details are empty.
    connect(diagnostics_, &QToolButton::toggled, this, &IconikMappingBox::sync);

    candidates_->setObjectName(QStringLiteral("candidates"));
    candidateColumn_->setContentsMargins(0, 0, 0, 0);
    candidateColumn_->setSpacing(6);
    inner->addWidget(candidates_);

    auto* verifyRow = new QHBoxLayout;
    verify_->setObjectName(QStringLiteral("verifyMapping"));
    storage_->setObjectName(QStringLiteral("mappingStorage"));
    storage_->setTextFormat(Qt::PlainText);
    storage_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    storage_->setFont(ContentTheme::font(12));
    verifyRow->addWidget(verify_);
    verifyRow->addWidget(storage_, 1);
    inner->addLayout(verifyRow);
    column()->addWidget(body_);

    // disclosure_ starts checked and body_ starts visible, so the section starts open without any
    // call here.
    connect(disclosure_, &QToolButton::toggled, body_, &QWidget::setVisible);
    // textEdited fires only for user edits, not for setText, so sync writing the model's value
    // back does not send it to the model again.
    connect(asset_, &QLineEdit::textEdited, &model, &IconikModel::setSampleAsset);
    connect(path_, &QLineEdit::textEdited, &model, &IconikModel::setSamplePath);
    connect(verify_, &QPushButton::clicked, &model, &IconikModel::verifyMapping);
    // Each of these six signals reruns the full sync; it is cheap and keeps every field consistent
    // whichever value changed.
    for (auto signal :
         {&IconikModel::mappingChanged, &IconikModel::mappingDetailsChanged, &IconikModel::sampleAssetChanged,
          &IconikModel::samplePathChanged, &IconikModel::signedInChanged, &IconikModel::busyChanged}) {
        connect(&model, signal, this, &IconikMappingBox::sync);
    }
    connect(&model, &IconikModel::candidatesChanged, this, &IconikMappingBox::syncCandidates);
    // Builds the first set of buttons and, through sync, fills every field, so the box is right
    // before any model signal arrives.
    syncCandidates();
}

bool IconikMappingBox::expanded() const {
    return disclosure_->isChecked();
}

void IconikMappingBox::setExpanded(bool expanded) {
    disclosure_->setChecked(expanded);
}

void IconikMappingBox::sync() {
    const auto& mapping = model_.mapping();
    disclosure_->setText(mapping ? texts::mappingVerified : texts::mappingSetUp);
    // Only what the user did not type is put back: the cursor stays where it is.
    if (asset_->text() != model_.sampleAsset()) asset_->setText(model_.sampleAsset());
    if (path_->text() != model_.samplePath()) path_->setText(model_.samplePath());
    const bool hasDetails = !model_.mappingDetails().isEmpty();
    diagnostics_->setVisible(hasDetails);
    details_->setText(model_.mappingDetails());
    details_->setVisible(hasDetails && diagnostics_->isChecked());
    // Verify needs a sign-in and no running operation; the storage buttons below follow only the
    // busy state.
    verify_->setEnabled(model_.signedIn() && !model_.busy());
    for (auto* button : candidates_->findChildren<QPushButton*>()) button->setEnabled(!model_.busy());
    storage_->setVisible(mapping.has_value());
    // With no mapping the label is both hidden and emptied, so no stale storage name stays
    // selectable.
    storage_->setText(mapping ? texts::mappingStorage(text(mapping->storage())) : QString());
}

void IconikMappingBox::syncCandidates() {
    // takeAt(0) returns null once the layout is empty, which ends the loop after every item is
    // removed.
    while (QLayoutItem* item = candidateColumn_->takeAt(0)) {
        // A storage button may be the one whose click led here.
        if (QWidget* widget = item->widget()) {
            widget->hide();
            // Deleting the button synchronously could destroy the sender while its clicked signal
            // is still running; hide makes it vanish at once, and deletion waits for the event
            // loop.
            widget->deleteLater();
        }
        delete item;
    }
    for (const IconikMapping& candidate : model_.candidates()) {
        auto* button = new QPushButton(texts::useStorage(text(candidate.storage()), text(candidate.prefix())),
                                       candidates_);
        button->setObjectName(QStringLiteral("useStorage"));
        // The candidate is captured by value, so the button keeps its own mapping even after the
        // model's list is replaced.
        connect(button, &QPushButton::clicked, this, [this, candidate] { model_.chooseMapping(candidate); });
        candidateColumn_->addWidget(button, 0, Qt::AlignLeft);
    }
    // With no candidates the empty container is hidden so it adds no spacing to the column.
    candidates_->setVisible(!model_.candidates().empty());
    // New buttons start enabled, so sync must run to disable them while the model is busy.
    sync();
}

}  // namespace pelk
