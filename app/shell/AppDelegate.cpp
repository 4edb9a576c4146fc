#include "app/shell/AppDelegate.h"

#include "app/platform/DesktopAppServices.h"
#include "app/platform/LinkIconPainter.h"
#include "app/shell/FocusedText.h"
#include "app/shell/MainWindow.h"
#include "app/shell/StatusItem.h"
#include "core/link/Url.h"
#include "pelk/BuildConfig.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

#include <algorithm>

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

}  // namespace

AppDelegate::AppDelegate(QObject* parent) : AppDelegate(std::make_unique<DesktopAppServices>(), parent) {}

AppDelegate::AppDelegate(std::unique_ptr<DesktopAppServices> desktop, QObject* parent)
    : AppDelegate(desktop->services(), parent) {
    desktop_ = std::move(desktop);
}

AppDelegate::AppDelegate(AppServices services, QObject* parent)
    : QObject(parent),
      model_(services),
      applicationMenu_(QStringLiteral("Pelk Link")),
      editMenu_(QStringLiteral("Edit")) {
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive) model_.refresh();
    });
}

AppDelegate::~AppDelegate() {
    // The window holds the model by reference: it goes first.
    delete window_.data();
    delete about_.data();
}

MainWindow* AppDelegate::window() const {
    return window_;
}

void AppDelegate::finishLaunching(LaunchContext::Launch launch) {
    buildMenus();
    QPointer<AppDelegate> self(this);
    statusItem_ = std::make_unique<StatusItem>(
        [self] {
            if (self) self->showWindow();
        },
        [self] {
            if (self) self->openClipboardLink();
        });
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
    applicationMenu_.addAction(QStringLiteral("About Pelk Link"), this, &AppDelegate::showAbout);
    applicationMenu_.addSeparator();
    QAction* quit = applicationMenu_.addAction(QStringLiteral("Quit Pelk Link"), qApp, &QApplication::quit);
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit->setShortcutContext(Qt::ApplicationShortcut);

    // The focused text field is looked up when the command runs, in whichever window has it.
    QAction* copy = editMenu_.addAction(QStringLiteral("Copy"), this,
                                        [] { FocusedText::copy(QApplication::focusWidget()); });
    copy->setShortcut(QKeySequence::Copy);
    QAction* paste = editMenu_.addAction(QStringLiteral("Paste"), this,
                                         [] { FocusedText::paste(QApplication::focusWidget()); });
    paste->setShortcut(QKeySequence::Paste);
    QAction* selectAll = editMenu_.addAction(QStringLiteral("Select All"), this,
                                             [] { FocusedText::selectAll(QApplication::focusWidget()); });
    selectAll->setShortcut(QKeySequence::SelectAll);
}

void AppDelegate::installShowWindow() {
    QPointer<AppDelegate> self(this);
    model_.setShowWindow([self] {
        if (self) self->showWindow();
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
        window_->adjustSize();
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame = window_->frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            window_->move(frame.topLeft());
        }
    }
    window_->showNormal();
    window_->raise();
    window_->activateWindow();
}

void AppDelegate::reopen() {
    showWindow();
}

void AppDelegate::open(const QStringList& urls) {
    receivedURL_ = true;
    installShowWindow();
    if (urls.size() != 1) return;
    const QString text = withoutInsertedSlash(urls.front());
    const std::optional<Url> url = Url::parse(text.toStdString());
    // Exact comparison on the URL as sent: a host spelt "ICONIK" is no iconik action.
    if (url && url->components().host == "iconik") {
        if (iconikHandler_) iconikHandler_(text);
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
        about_ = new QMessageBox(QMessageBox::NoIcon, QStringLiteral("About Pelk Link"),
                                 QStringLiteral("Pelk Link"), QMessageBox::Ok);
        about_->setAttribute(Qt::WA_DeleteOnClose);
        about_->setIconPixmap(LinkIconPainter::icon(64, true).pixmap(64));
        about_->setInformativeText(
            QStringLiteral("Version %1 (%2)")
                .arg(QString::fromUtf8(build::version), QString::fromUtf8(build::buildNumber)));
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
