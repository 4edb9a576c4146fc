#include "app/shell/AppDelegate.h"

#include "app/iconik/IconikHTTP.h"
#include "app/iconik/IconikKeychain.h"
#include "app/model/AppTexts.h"
#include "app/platform/DesktopAppServices.h"
#include "app/platform/DesktopAppearance.h"
#include "app/platform/LinkIconPainter.h"
#include "app/platform/ShortcutText.h"
#include "app/platform/WindowActivation.h"
#include "app/shell/ContentView.h"
#include "app/shell/DesktopStyle.h"
#include "app/shell/FocusedText.h"
#include "app/shell/IconikWindow.h"
#include "app/shell/MainWindow.h"
#include "app/shell/StatusItem.h"
#include "core/link/Url.h"
#include "pelk/BuildConfig.h"

#include <QApplication>
#include <QDBusConnection>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

#include <algorithm>
#include <utility>

namespace pelk {
namespace {

// GIO's URI handling (gapplication launch, and anything else that passes the URL through a GFile)
// writes "/" for the empty path: pelklink://nas?… arrives as pelklink://nas/?…. A link never has a
// path, so only that inserted "/" is taken out; everything else reaches link parsing as sent.
QString withoutInsertedSlash(const QString& text) {
    const QLatin1String scheme("pelklink://");
    if (!text.startsWith(scheme, Qt::CaseInsensitive)) return text;
    qsizetype end = scheme.size();
    while (end < text.size() && text.at(end) != u'/' && text.at(end) != u'?' && text.at(end) != u'#') ++end;
    if (end == text.size() || text.at(end) != u'/') return text;
    const qsizetype next = end + 1;
    if (next < text.size() && text.at(next) != u'?' && text.at(next) != u'#') return text;
    return QString(text).remove(end, 1);
}

// The host of a URL text, also of one our parser refuses further on ("pelklink://iconik?path=%zz"): the
// authority after "scheme://", without user and port. None without "//".
std::optional<std::string> hostOf(const std::string& text) {
    if (const std::optional<Url> url = Url::parse(text)) return url->components().host;
    const std::size_t colon = text.find("://");
    if (colon == std::string::npos || colon == 0) return std::nullopt;
    if (text.find_first_of("/?#") < colon) return std::nullopt;
    std::string authority = text.substr(colon + 3, text.find_first_of("/?#", colon + 3) - (colon + 3));
    if (const std::size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    if (const std::size_t port = authority.find(':'); port != std::string::npos) authority.erase(port);
    return authority;
}

}  // namespace

AppDelegate::AppDelegate(QObject* parent) : AppDelegate(std::make_unique<DesktopAppServices>(), parent) {}

AppDelegate::AppDelegate(std::unique_ptr<DesktopAppServices> desktop, QObject* parent)
    : AppDelegate(desktop->services(), std::nullopt, parent) {
    desktop_ = std::move(desktop);
    appearance_ = std::make_unique<DesktopAppearance>(QDBusConnection::sessionBus());
    // The widgets in GNOME's style, light or dark with the desktop.
    auto restyle = [this] {
        DesktopStyle::apply(appearance_->prefersDark().value_or(ContentTheme::systemIsDark()));
    };
    connect(appearance_.get(), &DesktopAppearance::changed, this, restyle);
    restyle();
    // Alerts and the open panel stay with the window the user works in: the iconik window's file
    // choice with it, everything else with the main window.
    QPointer<AppDelegate> self(this);
    desktop_->setDialogParent([self]() -> QWidget* {
        if (!self) return nullptr;
        if (self->iconikWindow_ && self->iconikWindow_->isActiveWindow()) return self->iconikWindow_.data();
        return self->window_.data();
    });
    // A link revealed in the file manager hands it the startup id, so its window may come forward.
    desktop_->setStartupId([self] { return self ? std::exchange(self->startupId_, QString()) : QString(); });
}

AppDelegate::AppDelegate(AppServices services, QObject* parent)
    : AppDelegate(services, std::nullopt, parent) {}

AppDelegate::AppDelegate(AppServices services, std::optional<IconikParts> iconik, QObject* parent)
    : QObject(parent), model_(services), applicationMenu_(texts::appName), editMenu_(texts::editMenu) {
    if (!iconik) {
        ownHTTP_ = std::make_unique<IconikHTTP>(IconikHTTP::Settings{});
        ownTokens_ = std::make_unique<IconikKeychain>();
        iconik.emplace(IconikParts{*ownHTTP_, *ownTokens_, {}});
    }
    iconik_ = std::make_unique<IconikModel>(
        IconikModel::Services{iconik->http, iconik->tokens, services.scheduler, services.mounts,
                              services.workspace, services.openPanel, services.pasteboard},
        std::move(iconik->options));
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive) model_.refresh();
    });
}

AppDelegate::~AppDelegate() {
    // The windows hold the models by reference: they go first.
    delete window_.data();
    delete iconikWindow_.data();
    delete about_.data();
}

IconikWindow* AppDelegate::iconikWindow() const {
    return iconikWindow_;
}

MainWindow* AppDelegate::window() const {
    return window_;
}

void AppDelegate::finishLaunching(LaunchContext::Launch launch) {
    buildMenus();
    QPointer<AppDelegate> self(this);
    StatusItem::Commands commands{[self] {
                                      if (self) self->showWindow();
                                  },
                                  [self] {
                                      if (self) self->openClipboardLink();
                                  },
                                  [self] {
                                      if (self) self->showAbout();
                                  }};
    // On the desktop the icon waits for the tray to be there; a rig on fakes gets it at once.
    statusItem_ = desktop_ ? std::make_unique<StatusItem>(std::move(commands), QDBusConnection::sessionBus())
                           : std::make_unique<StatusItem>(std::move(commands));
    auto* iconik = new QAction(literalText(texts::iconik), statusItem_->menu());
    connect(iconik, &QAction::triggered, this, &AppDelegate::showIconik);
    statusItem_->addCommand(iconik);
    installShowWindow();

    // A start by the bus carries its own Activate or Open call, which shows what it needs; a start by
    // the desktop entry with a URL opens it right after this.
    const bool quiet =
        launch == LaunchContext::Launch::login || launch == LaunchContext::Launch::busActivation;
    QMetaObject::invokeMethod(
        this,
        [this, quiet] {
            if (!quiet && !receivedURL_) showWindow();
        },
        Qt::QueuedConnection);
}

void AppDelegate::buildMenus() {
    if (!applicationMenu_.isEmpty()) return;
    applicationMenu_.addAction(literalText(texts::about), this, &AppDelegate::showAbout);
    applicationMenu_.addSeparator();
    QAction* quit = applicationMenu_.addAction(literalText(texts::quit), qApp, &QApplication::quit);
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit->setShortcutContext(Qt::ApplicationShortcut);

    // The focused text field is looked up when the command runs, in whichever window has it.
    QAction* copy = editMenu_.addAction(literalText(texts::editCopy), this,
                                        [] { FocusedText::copy(QApplication::focusWidget()); });
    copy->setShortcut(QKeySequence::Copy);
    QAction* paste = editMenu_.addAction(literalText(texts::editPaste), this,
                                         [] { FocusedText::paste(QApplication::focusWidget()); });
    paste->setShortcut(QKeySequence::Paste);
    QAction* selectAll = editMenu_.addAction(literalText(texts::editSelectAll), this,
                                             [] { FocusedText::selectAll(QApplication::focusWidget()); });
    selectAll->setShortcut(QKeySequence::SelectAll);
}

void AppDelegate::installShowWindow() {
    QPointer<AppDelegate> self(this);
    model_.setShowWindow([self] {
        if (self) self->showWindow();
    });
    model_.setShowIconik([self] {
        if (self) self->showIconik();
    });
    iconik_->setShowWindow([self] {
        if (self) self->showIconik();
    });
}

void AppDelegate::addWindow(QWidget* window) {
    windows_.emplace_back(window);
}

void AppDelegate::showWindow() {
    activationPolicy_ = ActivationPolicy::regular;
    if (!window_) {
        window_ = new MainWindow(model_, {&applicationMenu_, &editMenu_});
        connect(window_, &MainWindow::closing, this, [this] { windowWillClose(window_); });
        addWindow(window_);
        if (appearance_) window_->content()->followDesktop(appearance_.get());
        window_->centre();
    }
    window_->showNormal();
    WindowActivation::activate(window_, std::exchange(startupId_, QString()));
}

void AppDelegate::showIconik() {
    activationPolicy_ = ActivationPolicy::regular;
    if (!iconikWindow_) {
        iconikWindow_ = new IconikWindow(*iconik_);
        // Ctrl+Q and the edit commands work here as in the main window.
        iconikWindow_->addActions(applicationMenu_.actions());
        iconikWindow_->addActions(editMenu_.actions());
        connect(iconikWindow_, &IconikWindow::closing, this, [this] { windowWillClose(iconikWindow_); });
        addWindow(iconikWindow_);
        iconikWindow_->centre();
    }
    iconikWindow_->showNormal();
    WindowActivation::activate(iconikWindow_, std::exchange(startupId_, QString()));
}

void AppDelegate::reopen() {
    showWindow();
}

void AppDelegate::open(const QStringList& urls) {
    receivedURL_ = true;
    installShowWindow();
    if (urls.size() != 1) return;
    const QString text = withoutInsertedSlash(urls.front());
    // Exact comparison on the URL as sent: a host spelt "ICONIK" is no iconik action. The iconik
    // model decodes the rest and reports its faults in its own window.
    if (hostOf(text.toStdString()) == "iconik") {
        showIconik();
        iconik_->handle(text);
        return;
    }
    model_.openLink(std::string_view(text.toStdString()));
}

void AppDelegate::openClipboardLink() {
    showWindow();
    model_.openClipboardLink();
}

void AppDelegate::showAbout() {
    if (!about_) {
        about_ = new QMessageBox(QMessageBox::NoIcon, texts::about, texts::appName, QMessageBox::Ok,
                                 window_.data());
        about_->setObjectName(QStringLiteral("about"));
        about_->setAttribute(Qt::WA_DeleteOnClose);
        // A message box is modal unless told otherwise.
        about_->setWindowModality(Qt::NonModal);
        about_->setIconPixmap(LinkIconPainter::icon(64, true).pixmap(64));
        about_->setInformativeText(
            texts::aboutVersion(QString::fromUtf8(build::version), QString::fromUtf8(build::buildNumber)));
    }
    // Not modal: the application keeps working while it is open.
    about_->show();
    about_->raise();
    about_->activateWindow();
}

void AppDelegate::windowWillClose(QWidget* closing) {
    if (closing == nullptr) return;
    const bool otherVisible =
        std::any_of(windows_.begin(), windows_.end(),
                    [closing](const QPointer<QWidget>& w) { return w && w != closing && w->isVisible(); });
    if (!otherVisible) activationPolicy_ = ActivationPolicy::accessory;
}

}  // namespace pelk
