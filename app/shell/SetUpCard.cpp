/*
 * Builds the set-up card as a bold heading over three rows: an icon, a title over a wrapped
 * explanation, and the row's controls. It keeps those controls in step with the model. The buttons
 * call the model directly. The model's busy and login signals all lead to sync, which disables
 * Test and Connect while busy and sets the login box and its explanation from the model. setTheme
 * recolours the icons and labels that addRow collected.
 */
#include "app/shell/SetUpCard.h"

#include "app/model/AppModel.h"
#include "app/model/AppTexts.h"
#include "app/platform/ShortcutText.h"
#include "app/shell/SymbolView.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pelk {
namespace {

constexpr int iconSize = 18;

}  // namespace

SetUpCard::SetUpCard(AppModel& model, QWidget* parent)
    : CardFrame(parent),
      model_(model),
      heading_(new QLabel(texts::setUp, this)),
      test_(new QPushButton(literalText(texts::test), this)),
      connect_(new QPushButton(literalText(texts::connect), this)),
      openAtLogin_(new QCheckBox(literalText(texts::openAtLogin), this)) {
    // This column becomes the card's layout. addRow appends to it through layout(), so it must
    // exist before any row is added.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 10, 16, 10);
    column->setSpacing(8);
    heading_->setFont(ContentTheme::font(11, QFont::Bold));
    column->addWidget(heading_);

    auto* settings = new QPushButton(literalText(texts::openSettings), this);
    settings->setObjectName(QStringLiteral("openSettings"));
    connect(settings, &QPushButton::clicked, &model, &AppModel::enableExtension);
    auto* extensionTitle = new QLabel(texts::enableFilesMenu, this);
    addRow(new SymbolView("folder-symbolic", iconSize, this, true), extensionTitle,
           texts::enableFilesMenuHelp, {settings});

    test_->setObjectName(QStringLiteral("test"));
    connect_->setObjectName(QStringLiteral("connect"));
    connect(test_, &QPushButton::clicked, &model, &AppModel::testConnection);
    // AppModel::connect takes an argument that clicked does not carry, so the lambda passes
    // std::nullopt.
    connect(connect_, &QPushButton::clicked, &model, [&model] { model.connect(std::nullopt); });
    auto* connectionTitle = new QLabel(texts::checkConnection, this);
    addRow(new SymbolView("network-server-symbolic", iconSize, this, true), connectionTitle,
           texts::checkConnectionHelp, {test_, connect_});

    openAtLogin_->setObjectName(QStringLiteral("openAtLogin"));
    // The returned explanation label is kept so that sync can swap its text between the help
    // sentence and the approval sentence.
    loginExplanation_ =
        addRow(new SymbolView("power", iconSize, this), openAtLogin_, texts::openAtLoginHelp, {});
    loginExplanation_->setObjectName(QStringLiteral("loginExplanation"));
    // clicked, not toggled: only the user's change reaches the model, not the model's own updates.
    connect(openAtLogin_, &QCheckBox::clicked, this, [this](bool on) {
        model_.setOpenAtLogin(on);
        // The change can fail or need approval: the box shows what the model ended with.
        sync();
    });

    // All three signals lead to the same full sync, so any one of them refreshes every control.
    for (auto signal :
         {&AppModel::busyChanged, &AppModel::opensAtLoginChanged, &AppModel::loginNeedsApprovalChanged}) {
        connect(&model, signal, this, &SetUpCard::sync);
    }
    // Sets the controls from the model's current state before any signal arrives.
    sync();
}

// Appends one row to the card's column and returns its explanation label. The icon and label are
// also stored for setTheme. The text column takes all the stretch, and the controls sit vertically
// centred to its right.
QLabel* SetUpCard::addRow(SymbolView* icon, QWidget* title, const QString& explanation,
                          const std::vector<QWidget*>& controls) {
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    icons_.push_back(icon);
    row->addWidget(icon, 0, Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    title->setFont(ContentTheme::font(13, QFont::DemiBold));
    texts->addWidget(title);
    auto* detail = new QLabel(explanation, this);
    detail->setFont(ContentTheme::font(12));
    detail->setWordWrap(true);
    explanations_.push_back(detail);
    texts->addWidget(detail);
    row->addLayout(texts, 1);

    for (QWidget* control : controls) row->addWidget(control, 0, Qt::AlignVCenter);
    // Relies on the card's layout being the QVBoxLayout made in the constructor.
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
    return detail;
}

void SetUpCard::setTheme(const ContentTheme& theme) {
    // A dark theme gets a faint 4% snow fill; a light theme gets a 60% white fill.
    setFill(theme.dark ? withOpacity(theme.snow, 0.04) : withOpacity(Qt::white, 0.6));
    setTextColour(heading_, theme.secondary);
    for (QLabel* label : explanations_) setTextColour(label, theme.secondary);
    for (SymbolView* icon : icons_) icon->setColour(theme.teal);
}

void SetUpCard::sync() {
    const bool busy = model_.busy();
    test_->setEnabled(!busy);
    connect_->setEnabled(!busy);
    openAtLogin_->setChecked(model_.opensAtLogin());
    loginExplanation_->setText(model_.loginNeedsApproval() ? texts::openAtLoginApproval
                                                           : texts::openAtLoginHelp);
}

}  // namespace pelk
