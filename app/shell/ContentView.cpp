/*
 * Lays out the main window's single column: header, two status pills, the main, set-up and status
 * cards, and the footer, all drawn with one shared theme. The theme follows either a fixed
 * appearance or the desktop, whose dark preference comes from a followed DesktopAppearance when it
 * gives an answer and otherwise from the application palette, watched through an application-wide
 * event filter. The pills follow the model's mounted and extension signals, and every show of the
 * view refreshes the model.
 */
#include "app/shell/ContentView.h"

#include "app/model/AppModel.h"
#include "app/model/AppTexts.h"
#include "app/platform/DesktopAppearance.h"
#include "app/shell/FooterView.h"
#include "app/shell/HeaderView.h"
#include "app/shell/MainCard.h"
#include "app/shell/SetUpCard.h"
#include "app/shell/StatusCard.h"
#include "app/shell/StatusPill.h"
#include "pelk/BuildConfig.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace pelk {

ContentView::ContentView(AppModel& model, QWidget* parent)
    : ContentView(model, build::version, build::buildNumber, parent) {}

// Children are created in the initializer list with this view as parent, so the layout and
// applyTheme can reach them; the starting theme reads only the palette, since no desktop is
// followed yet.
ContentView::ContentView(AppModel& model, const char* version, const char* buildNumber, QWidget* parent)
    : QWidget(parent),
      model_(model),
      theme_(ContentTheme::make(ContentTheme::systemIsDark())),
      header_(new HeaderView(model, version, buildNumber, this)),
      sharePill_(new StatusPill(texts::shareName, this)),
      extensionPill_(new StatusPill(texts::filesMenu, this)),
      mainCard_(new MainCard(model, this)),
      setUpCard_(new SetUpCard(model, this)),
      statusCard_(new StatusCard(model, this)),
      footer_(new FooterView(this)) {
    setAutoFillBackground(true);
    setFixedWidth(columnWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(blockSpacing);
    column->addWidget(header_);

    auto* pills = new QHBoxLayout;
    pills->setSpacing(10);
    sharePill_->setObjectName(QStringLiteral("sharePill"));
    extensionPill_->setObjectName(QStringLiteral("extensionPill"));
    pills->addWidget(sharePill_);
    pills->addWidget(extensionPill_);
    pills->addStretch();
    column->addLayout(pills);

    column->addWidget(mainCard_);
    column->addWidget(setUpCard_);
    column->addWidget(statusCard_);
    column->addWidget(footer_);

    connect(&model, &AppModel::mountedChanged, this, &ContentView::syncPills);
    connect(&model, &AppModel::extensionEnabledChanged, this, &ContentView::syncPills);
    // Plain buttons at the height of the call to action's neighbours, whatever the style's own.
    for (QPushButton* button : findChildren<QPushButton*>()) {
        // Runs after every child is built so the cards' buttons are included; the one named
        // chooseItem keeps its own size. A button hinting 80 pixels wide gets a minimum width of
        // 96.
        if (button != findChild<QPushButton*>(QStringLiteral("chooseItem"))) {
            button->setMinimumHeight(30);
            button->setMinimumWidth(button->sizeHint().width() + 16);
        }
    }
    // Pills and colours are set once here; later changes arrive by model signal, the followed
    // desktop or the event filter.
    syncPills();
    applyTheme();
    // Sees every event sent to any object of the application; only palette changes sent to qApp
    // are acted on.
    qApp->installEventFilter(this);
}

void ContentView::setAppearance(Appearance appearance) {
    appearance_ = appearance;
    // In system mode this member check asks the followed desktop first; a fixed choice resolves
    // without it.
    theme_ = ContentTheme::make(appearance == Appearance::system ? systemIsDark()
                                                                 : ContentTheme::resolveDark(appearance));
    applyTheme();
}

void ContentView::setPrimaryMenu(QMenu* menu) {
    header_->setPrimaryMenu(menu);
}

void ContentView::followDesktop(DesktopAppearance* desktop) {
    // Drops the previous desktop's connections so only the latest one can change the colours; a
    // null desktop leaves the view on the palette alone.
    if (desktop_) disconnect(desktop_, nullptr, this, nullptr);
    desktop_ = desktop;
    if (desktop != nullptr)
        connect(desktop, &DesktopAppearance::changed, this, &ContentView::systemAppearanceChanged);
    // Rechecks at once, so following a desktop whose preference differs from the palette repaints
    // immediately.
    systemAppearanceChanged();
}

bool ContentView::systemIsDark() const {
    if (desktop_) {
        // A desktop without an answer falls back to the application palette.
        if (auto dark = desktop_->prefersDark()) return *dark;
    }
    return ContentTheme::systemIsDark();
}

// A fixed appearance ignores the desktop; in system mode the theme is rebuilt only when darkness
// flips, for instance a light theme while the desktop now reports dark.
void ContentView::systemAppearanceChanged() {
    // Only a change of the answer calls for other colours.
    if (appearance_ == Appearance::system && systemIsDark() != theme_.dark) setAppearance(Appearance::system);
}

void ContentView::showEvent(QShowEvent* event) {
    // Each time the window comes back, the pills and the login switch show the current state.
    model_.refresh();
    QWidget::showEvent(event);
}

bool ContentView::eventFilter(QObject* watched, QEvent* event) {
    // The application itself hears of a new application palette; a view inside a window with a palette
    // of its own would not. Only a change of the answer calls for other colours.
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange) systemAppearanceChanged();
    return QWidget::eventFilter(watched, event);
}

// Palette first, then each child's own theme, then themeChanged for listeners outside the view.
void ContentView::applyTheme() {
    setPalette(theme_.palette());
    header_->setTheme(theme_);
    sharePill_->setTheme(theme_);
    extensionPill_->setTheme(theme_);
    mainCard_->setTheme(theme_);
    setUpCard_->setTheme(theme_);
    statusCard_->setTheme(theme_);
    footer_->setTheme(theme_);
    emit themeChanged();
}

// Each pill takes a text and whether the state is the good one: true when mounted or when the
// extension is enabled.
void ContentView::syncPills() {
    sharePill_->setState(model_.mounted() ? texts::mounted : texts::notMounted, model_.mounted());
    extensionPill_->setState(model_.extensionEnabled() ? texts::enabled : texts::needsEnabling,
                             model_.extensionEnabled());
}

}  // namespace pelk
