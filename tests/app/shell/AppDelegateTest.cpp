/*
 * Tests how AppDelegate reacts to each kind of launch, to URLs and to its windows closing. The
 * main window appears only for some launches or failures, and the activation policy moves between
 * accessory and regular as windows show and hide. Each opened URL is sent to link resolution, to
 * the iconik side or to an error. The fixture joins fake services, an IconikHTTP with default
 * settings and a fake token store into one delegate. Launch work is queued, so tests call
 * processEvents before checking windows, and link resolution waits in a background job until
 * finishBackground runs it.
 */
#include "ShellRig.h"
#include "app/iconik/IconikHTTP.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/FocusedText.h"
#include "app/shell/IconikView.h"
#include "app/shell/IconikWindow.h"
#include "app/shell/MainWindow.h"
#include "app/shell/StatusItem.h"
#include "core/link/LinkError.h"
#include "tests/support/qt/FakeTokenStore.h"
#include "tests/support/qt/TaskProbe.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>
#include <memory>
#include <vector>

namespace pelk {
namespace {

using Launch = LaunchContext::Launch;
using Policy = AppDelegate::ActivationPolicy;

// Turns the fakes' link for a relative path into the text form that open() takes.
QString linkText(const std::string& relativePath) {
    return QString::fromStdString(test::FakeAppServices::link(relativePath).string());
}

// The tests use this link where resolving it must end in an error rather than a reveal.
const QString missingLink = linkText("Projects/Gone.mov");

// The titles of a menu's items in order; a separator is "—".
std::vector<QString> titles(QMenu* menu) {
    std::vector<QString> result;
    // Separators become "—" so that a test can compare a whole menu, separators included, against
    // one expected vector.
    for (QAction* action : menu->actions()) result.push_back(action->isSeparator() ? "—" : action->text());
    return result;
}

// Returns the first action whose text matches exactly.
QAction* item(QMenu* menu, const QString& title) {
    for (QAction* action : menu->actions()) {
        if (action->text() == title) return action;
    }
    // On no match this records a non-fatal failure and returns nullptr, so the test goes on to its
    // next line.
    ADD_FAILURE() << "no item " << title.toStdString();
    return nullptr;
}

// Each test gets a fresh fixture, so the delegate's windows and model start unmade and empty.
class AppDelegateTest : public testing::Test {
  protected:
    // What happens at launch, with a URL (or not) arriving before the queued launch work runs.
    void launch(Launch how, const QStringList& urls = {}) {
        // finishLaunching only queues the launch work, and the window does not exist until events
        // run.
        delegate.finishLaunching(how);
        // Opening the URLs before processEvents reproduces a URL that arrives before the queued
        // launch work has run.
        if (!urls.isEmpty()) delegate.open(urls);
        QCoreApplication::processEvents();
    }
    // Counts as false while the window has not been made yet, not only while it is hidden.
    bool windowShown() const { return delegate.window() != nullptr && delegate.window()->isVisible(); }
    bool iconikShown() const {
        return delegate.iconikWindow() != nullptr && delegate.iconikWindow()->isVisible();
    }
    QString iconikStatusLine() const {
        // Finds the label by object name; an empty string when it is absent makes a status
        // comparison fail instead of dereferencing null.
        auto* label = delegate.iconikWindow()->findChild<QLabel*>(QStringLiteral("iconikStatus"));
        return label != nullptr ? label->text() : QString();
    }

    test::FakeAppServices fakes;
    // iconik is never reached here: nothing is signed in, so no action gets past the pending state.
    IconikHTTP http{IconikHTTP::Settings{}};
    test::FakeTokenStore tokens;
    // Declared after the fakes, the HTTP client and the token store, so all three are initialized
    // before the delegate is built from them.
    AppDelegate delegate{fakes.services(), AppDelegate::IconikParts{http, tokens, {}}};
};

// Only user and openURLs launches show the window, and the policy turns regular exactly when the
// window is shown.
TEST_F(AppDelegateTest, LaunchShowsTheWindowOnlyWhenTheUserStartedIt) {
    struct Case {
        Launch launch;
        bool window;
    };
    for (const Case c : {Case{Launch::user, true}, Case{Launch::login, false},
                         Case{Launch::busActivation, false}, Case{Launch::openURLs, true}}) {
        // Each case gets its own services and delegate, built without iconik parts, so one case's
        // window cannot carry into the next.
        test::FakeAppServices services;
        AppDelegate fresh(services.services());
        // Before any launch the delegate starts as an accessory app.
        EXPECT_EQ(fresh.activationPolicy(), Policy::accessory);
        fresh.finishLaunching(c.launch);
        EXPECT_EQ(fresh.window(), nullptr) << "the window waits for the launch to finish";
        QCoreApplication::processEvents();
        const bool shown = fresh.window() != nullptr && fresh.window()->isVisible();
        EXPECT_EQ(shown, c.window) << static_cast<int>(c.launch);
        EXPECT_EQ(fresh.activationPolicy(), c.window ? Policy::regular : Policy::accessory);
        // Every launch kind, window or not, creates the tray item.
        EXPECT_NE(fresh.statusItem(), nullptr);
    }
}

TEST_F(AppDelegateTest, ReopenAfterALoginLaunchShowsTheMainWindow) {
    launch(Launch::login);
    ASSERT_FALSE(windowShown());
    // A reopen from the desktop shows the window that a login launch kept hidden.
    delegate.reopen();
    EXPECT_TRUE(windowShown());
    EXPECT_EQ(delegate.activationPolicy(), Policy::regular);
    EXPECT_EQ(delegate.window()->windowTitle(), QStringLiteral("Pelk Link"));
}

// With the share mounted, the link is resolved in a background job and revealed, with no window
// shown and the policy left as accessory.
TEST_F(AppDelegateTest, LaunchByALinkThatResolvesShowsNoWindow) {
    fakes.mount();
    launch(Launch::user, {linkText("Projects/Cut 3.mov")});
    EXPECT_TRUE(delegate.receivedURL());
    ASSERT_EQ(fakes.dispatch.backgroundJobs(), 1U);
    fakes.dispatch.finishBackground();
    ASSERT_EQ(fakes.workspace.revealed.size(), 1U);
    EXPECT_EQ(delegate.model().status(), QStringLiteral("Revealed Cut 3.mov in the file manager."));
    EXPECT_FALSE(windowShown());
    EXPECT_EQ(delegate.activationPolicy(), Policy::accessory);
}

TEST_F(AppDelegateTest, OnlyTheSlashGioInsertsAfterTheHostIsTakenOut) {
    fakes.mount();
    launch(Launch::login);
    const QString good = linkText("Projects/Cut 3.mov");
    // Inserts a '/' right before the query's '?', the form in which an extra slash follows the
    // host.
    const QString gio = QString(good).insert(good.indexOf(QLatin1Char('?')), QLatin1Char('/'));
    struct Case {
        QString text;
        bool reveals;
    };
    // The scheme matches in any case, but a path segment after the host, a double slash or another
    // scheme is refused and ends in a model error.
    const Case cases[] = {
        {gio, true},
        {QString(gio).replace(QStringLiteral("pelklink:"), QStringLiteral("PelkLink:")), true},
        {QString(gio).replace(QStringLiteral("/?"), QStringLiteral("/x?")), false},
        {QString(gio).replace(QStringLiteral("/?"), QStringLiteral("//?")), false},
        {QString(gio).replace(QStringLiteral("pelklink:"), QStringLiteral("other:")), false},
    };
    for (const auto& c : cases) {
        fakes.workspace.revealed.clear();
        delegate.open({c.text});
        // Refused texts end without queuing a job, so the job is only run when one exists.
        if (fakes.dispatch.backgroundJobs() > 0) fakes.dispatch.finishBackground();
        EXPECT_EQ(fakes.workspace.revealed.size(), c.reveals ? 1U : 0U) << c.text.toStdString();
        EXPECT_EQ(delegate.model().isError(), !c.reveals) << c.text.toStdString();
    }
}

// A failing link shows the window only once its background job has finished and the model holds
// the error.
TEST_F(AppDelegateTest, LaunchByALinkThatFailsShowsTheMainWindowThroughTheModel) {
    fakes.mount();
    launch(Launch::busActivation, {missingLink});
    ASSERT_EQ(fakes.dispatch.backgroundJobs(), 1U);
    EXPECT_FALSE(windowShown());
    fakes.dispatch.finishBackground();
    EXPECT_TRUE(delegate.model().isError());
    EXPECT_TRUE(windowShown());
}

// Without the share mounted, the link cannot be resolved, so the window is shown with the connect
// alert open.
TEST_F(AppDelegateTest, LaunchByALinkWithoutTheShareShowsTheWindowAndAsksToConnect) {
    launch(Launch::user, {linkText("Projects/Cut 3.mov")});
    EXPECT_TRUE(windowShown());
    EXPECT_TRUE(fakes.alert.isOpen());
}

// Both an empty list and a list of two URLs are ignored, with no job and no status change, though
// receivedURL still turns true.
TEST_F(AppDelegateTest, OnlyASingleUrlIsHandled) {
    fakes.mount();
    launch(Launch::login);
    const QString status = delegate.model().status();
    for (const QStringList& urls :
         {QStringList{}, QStringList{linkText("Projects/Cut 3.mov"), missingLink}}) {
        delegate.open(urls);
        QCoreApplication::processEvents();
        EXPECT_TRUE(delegate.receivedURL());
        EXPECT_EQ(fakes.dispatch.backgroundJobs(), 0U);
        EXPECT_EQ(delegate.model().status(), status);
        EXPECT_FALSE(delegate.model().isError());
        EXPECT_FALSE(windowShown());
        EXPECT_FALSE(fakes.alert.isOpen());
    }
}

TEST_F(AppDelegateTest, IconikHostGoesToTheIconikSideOnlyWhenSpeltExactly) {
    fakes.mount();
    launch(Launch::login);
    // Only the exact host "iconik" routes to the iconik side.
    const QString action = QStringLiteral("pelklink://iconik?v=1&action=open&path=Projects%2FCut%203.mov");

    // Signed out, the action waits in the iconik window for the sign-in.
    delegate.open({action});
    EXPECT_TRUE(iconikShown());
    EXPECT_FALSE(windowShown());
    // The pending action may be set only after events run, so the test spins until it is there.
    ASSERT_TRUE(test::spinUntil([this] { return delegate.iconik().hasPending(); }));
    EXPECT_EQ(delegate.iconik().pending()->path(), "Projects/Cut 3.mov");
    EXPECT_FALSE(delegate.model().isError());
    EXPECT_EQ(fakes.dispatch.backgroundJobs(), 0U);

    // Any other spelling of the host is a link, and not a valid one.
    delegate.open({QStringLiteral("pelklink://ICONIK?v=1&action=copy&path=x")});
    EXPECT_EQ(delegate.iconik().pending()->kind(), IconikAction::Kind::open);
    EXPECT_TRUE(delegate.model().isError());
    EXPECT_TRUE(windowShown());
}

TEST_F(AppDelegateTest, MalformedIconikActionIsReportedInTheIconikWindow) {
    // The cases are an unknown action, an unsupported version, a path that decodes to "../etc",
    // and a different scheme with the iconik host.
    const QString cases[] = {
        QStringLiteral("pelklink://iconik?v=1&action=delete&path=Projects%2Fa.mov"),
        QStringLiteral("pelklink://iconik?v=2&action=open&path=a.mov"),
        QStringLiteral("pelklink://iconik?v=1&action=open&path=%2E%2E%2Fetc"),
        QStringLiteral("otherscheme://iconik?whatever"),
    };
    launch(Launch::login);
    for (const QString& text : cases) {
        SCOPED_TRACE(text.toStdString());
        // Cancelling first clears the previous case's state, so each case starts with nothing
        // pending and no error.
        delegate.iconik().cancel();
        delegate.open({text});
        EXPECT_TRUE(iconikShown());
        EXPECT_FALSE(windowShown());
        EXPECT_TRUE(delegate.iconik().isError());
        EXPECT_FALSE(delegate.iconik().hasPending());
        EXPECT_FALSE(delegate.iconik().status().isEmpty());
        // The window's status label must show the same text as the iconik state.
        EXPECT_EQ(iconikStatusLine(), delegate.iconik().status());
        // A bad iconik action never touches the main model's status.
        EXPECT_FALSE(delegate.model().isError());
    }
}

TEST_F(AppDelegateTest, LaunchByAnIconikActionShowsOnlyTheIconikWindow) {
    // Whether the user or a bus activation started the app, an iconik action shows only the iconik
    // window, and that alone makes the policy regular.
    for (Launch how : {Launch::user, Launch::busActivation}) {
        test::FakeAppServices services;
        test::FakeTokenStore store;
        // Each case has its own services and token store and reuses the fixture's HTTP client.
        AppDelegate launched(services.services(), AppDelegate::IconikParts{http, store, {}});
        launched.finishLaunching(how);
        launched.open({QStringLiteral("pelklink://iconik?v=1&action=share&path=Projects%2Fa.mov")});
        QCoreApplication::processEvents();
        ASSERT_NE(launched.iconikWindow(), nullptr);
        EXPECT_TRUE(launched.iconikWindow()->isVisible());
        EXPECT_EQ(launched.window(), nullptr);
        EXPECT_EQ(launched.activationPolicy(), Policy::regular);
    }
}

TEST_F(AppDelegateTest, TrayItemAndMainWindowButtonBringBackTheSameIconikWindow) {
    launch(Launch::login);
    // The iconik window does not exist until something asks for it.
    EXPECT_EQ(delegate.iconikWindow(), nullptr) << "made on first use";
    item(delegate.statusItem()->menu(), QStringLiteral("iconik…"))->trigger();
    IconikWindow* first = delegate.iconikWindow();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Pelk Link + iconik"));
    // Equal minimum and maximum sizes fix the window's size.
    EXPECT_EQ(first->minimumSize(), first->maximumSize()) << "the window is not resizable";
    EXPECT_FALSE(windowShown());
    const QList<QAction*> actions = first->actions();
    // The Quit shortcut is installed on the iconik window as an action, so it works while only
    // that window is open.
    EXPECT_TRUE(std::any_of(actions.begin(), actions.end(), [](QAction* action) {
        return action->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_Q);
    })) << "Quit works from the iconik window";

    // Its state survives a close: a collapsed mapping section stays collapsed.
    first->view()->setShowMapping(false);
    // Closing hides the window without deleting it, and with no window left visible the policy
    // falls back to accessory.
    first->close();
    ASSERT_EQ(delegate.iconikWindow(), first);
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(delegate.activationPolicy(), Policy::accessory);

    delegate.showWindow();
    // The main window's button finds the iconik window by object name and must bring back the same
    // instance with its collapsed section.
    delegate.window()->findChild<QPushButton*>(QStringLiteral("iconik"))->click();
    EXPECT_EQ(delegate.iconikWindow(), first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(first->view()->showMapping());

    first->close();
    item(delegate.statusItem()->menu(), QStringLiteral("iconik…"))->trigger();
    EXPECT_EQ(delegate.iconikWindow(), first);
    EXPECT_TRUE(first->isVisible());
}

// The policy stays regular while either window is visible, whichever of the two is closed first.
TEST_F(AppDelegateTest, ClosingOneWindowKeepsThePolicyWhileTheOtherIsVisible) {
    launch(Launch::user);
    delegate.showIconik();
    delegate.window()->close();
    EXPECT_EQ(delegate.activationPolicy(), Policy::regular);
    delegate.iconikWindow()->close();
    EXPECT_EQ(delegate.activationPolicy(), Policy::accessory);

    delegate.showWindow();
    delegate.showIconik();
    delegate.iconikWindow()->close();
    EXPECT_EQ(delegate.activationPolicy(), Policy::regular);
    delegate.window()->close();
    EXPECT_EQ(delegate.activationPolicy(), Policy::accessory);
}

TEST_F(AppDelegateTest, TextOurUrlParserRefusesEndsInTheLinkError) {
    const std::pair<QString, LinkError::Code> cases[] = {
        {QStringLiteral("pelklink://nas?v=1&path=") + QString(40 * 1024, QLatin1Char('a')),
         LinkError::Code::tooLong},
        {QStringLiteral("not a url"), LinkError::Code::invalidLink},
    };
    launch(Launch::login);
    for (const auto& [text, code] : cases) {
        delegate.open({text});
        EXPECT_TRUE(windowShown());
        EXPECT_TRUE(delegate.model().isError());
        EXPECT_EQ(delegate.model().status(), QString::fromUtf8(LinkError(code).what()));
    }
}

TEST_F(AppDelegateTest, ClosingHidesTheWindowAndReopeningBringsTheSameOne) {
    launch(Launch::user);
    MainWindow* first = delegate.window();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->minimumSize(), first->maximumSize()) << "the window is not resizable";

    first->close();
    QCoreApplication::processEvents();
    // The delegate must keep the same window after a close, so the tray's "Open Pelk Link…" shows
    // it again.
    ASSERT_EQ(delegate.window(), first) << "closing must not delete the window";
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(delegate.activationPolicy(), Policy::accessory);

    item(delegate.statusItem()->menu(), QStringLiteral("Open Pelk Link…"))->trigger();
    EXPECT_EQ(delegate.window(), first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(delegate.activationPolicy(), Policy::regular);
}

TEST_F(AppDelegateTest, PolicyStaysRegularWhileAnotherWindowIsVisible) {
    launch(Launch::user);
    QWidget other;
    // addWindow makes a foreign widget count for the policy, but only while that widget is
    // visible.
    delegate.addWindow(&other);
    other.show();
    delegate.window()->close();
    EXPECT_EQ(delegate.activationPolicy(), Policy::regular);

    delegate.showWindow();
    other.hide();
    delegate.window()->close();
    EXPECT_EQ(delegate.activationPolicy(), Policy::accessory);
}

TEST_F(AppDelegateTest, StatusItemMenu) {
    launch(Launch::login);
    StatusItem* status = delegate.statusItem();
    ASSERT_NE(status, nullptr);
    // The tray menu's items in order; none of them carries a shortcut, and the tray's context menu
    // is this same menu.
    EXPECT_EQ(titles(status->menu()),
              (std::vector<QString>{"Open Pelk Link…", "Open link from clipboard", "iconik…", "—",
                                    "About Pelk Link", "Quit Pelk Link"}));
    for (QAction* action : status->menu()->actions()) EXPECT_TRUE(action->shortcut().isEmpty());
    EXPECT_EQ(status->tray()->toolTip(), QStringLiteral("Pelk Link"));
    EXPECT_FALSE(status->tray()->icon().isNull());
    EXPECT_EQ(status->tray()->contextMenu(), status->menu());
}

TEST_F(AppDelegateTest, ClickOnTheTrayIconOpensTheWindow) {
    launch(Launch::login);
    ASSERT_FALSE(windowShown());
    ASSERT_NE(delegate.statusItem()->tray(), nullptr);
    // A Context activation, the right click, only opens the menu; a Trigger activation shows the
    // window.
    emit delegate.statusItem()->tray()->activated(QSystemTrayIcon::Context);
    EXPECT_FALSE(windowShown()) << "a right click only opens the menu";
    emit delegate.statusItem()->tray()->activated(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(windowShown());
}

TEST_F(AppDelegateTest, OpenLinkFromClipboardShowsTheWindowAndReportsThere) {
    launch(Launch::login);
    // With an empty clipboard the window opens and asks for a link; with a link copied and the
    // share mounted, it resolves like any other link.
    item(delegate.statusItem()->menu(), QStringLiteral("Open link from clipboard"))->trigger();
    EXPECT_TRUE(windowShown());
    EXPECT_EQ(delegate.model().status(), QStringLiteral("Copy a Pelk Link first, then try again."));

    fakes.mount();
    fakes.clipboard.plain = linkText("Projects/Other.wav");
    item(delegate.statusItem()->menu(), QStringLiteral("Open link from clipboard"))->trigger();
    ASSERT_EQ(fakes.dispatch.backgroundJobs(), 1U);
    fakes.dispatch.finishBackground();
    EXPECT_EQ(delegate.model().status(), QStringLiteral("Revealed Other.wav in the file manager."));
}

TEST_F(AppDelegateTest, MainMenusOnTheWindow) {
    launch(Launch::user);
    EXPECT_EQ(titles(delegate.applicationMenu()),
              (std::vector<QString>{"About Pelk Link", "—", "Quit Pelk Link"}));
    EXPECT_EQ(item(delegate.applicationMenu(), QStringLiteral("Quit Pelk Link"))->shortcut(),
              QKeySequence(Qt::CTRL | Qt::Key_Q));
    EXPECT_TRUE(item(delegate.applicationMenu(), QStringLiteral("About Pelk Link"))->shortcut().isEmpty());
    // Copy, Paste and Select All use the platform's standard key sequences.
    EXPECT_EQ(titles(delegate.editMenu()), (std::vector<QString>{"Copy", "Paste", "Select All"}));
    EXPECT_EQ(item(delegate.editMenu(), QStringLiteral("Copy"))->shortcut(),
              QKeySequence(QKeySequence::Copy));
    EXPECT_EQ(item(delegate.editMenu(), QStringLiteral("Paste"))->shortcut(),
              QKeySequence(QKeySequence::Paste));
    EXPECT_EQ(item(delegate.editMenu(), QStringLiteral("Select All"))->shortcut(),
              QKeySequence(QKeySequence::SelectAll));

    // As in GNOME apps: no menu bar, the application menu behind the header's menu button, and every
    // shortcut still working in the window.
    MainWindow* window = delegate.window();
    EXPECT_TRUE(window->menuBar()->actions().isEmpty());
    auto* button = window->findChild<QToolButton*>(QStringLiteral("primaryMenu"));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible());
    button->click();
    EXPECT_TRUE(delegate.applicationMenu()->isVisible()) << "the button opens the application menu";
    delegate.applicationMenu()->hide();
    // Every non-separator action of both menus is added to the window, so the shortcuts work
    // without a menu bar.
    for (QMenu* menu : {delegate.applicationMenu(), delegate.editMenu()}) {
        for (QAction* action : menu->actions()) {
            if (action->isSeparator()) continue;
            EXPECT_TRUE(window->actions().contains(action)) << action->text().toStdString();
        }
    }
}

// The edit commands act on whichever widget has focus, here a field outside the delegate's
// windows.
TEST_F(AppDelegateTest, EditCommandsReachTheFocusedTextField) {
    launch(Launch::user);
    QLineEdit field(QStringLiteral("Projects/Cut 3.mov"));
    field.show();
    // A widget only takes focus inside the active window, so the field is made active before it is
    // focused.
    QApplication::setActiveWindow(&field);
    field.setFocus();
    ASSERT_EQ(QApplication::focusWidget(), &field);
    item(delegate.editMenu(), QStringLiteral("Select All"))->trigger();
    EXPECT_EQ(field.selectedText(), field.text());
    // Clearing first shows that Copy itself wrote the clipboard.
    QApplication::clipboard()->clear();
    item(delegate.editMenu(), QStringLiteral("Copy"))->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), field.text());
    field.clear();
    item(delegate.editMenu(), QStringLiteral("Paste"))->trigger();
    EXPECT_EQ(field.text(), QStringLiteral("Projects/Cut 3.mov"));
}

TEST_F(AppDelegateTest, BecomingActiveRefreshesTheModel) {
    launch(Launch::login);
    fakes.extension.enabled = true;
    // When the application becomes active, the model refreshes and picks up the fake extension's
    // new state.
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_TRUE(delegate.model().extensionEnabled());
}

TEST_F(AppDelegateTest, ModelCallbackDoesNothingOnceTheDelegateIsGone) {
    test::FakeAppServices services;
    auto owned = std::make_unique<AppDelegate>(services.services());
    owned->finishLaunching(Launch::login);
    // Destroying the delegate before its queued launch work runs must leave that work harmless;
    // passing means nothing crashed.
    owned.reset();
    // The queued launch work must not reach the deleted delegate.
    QCoreApplication::processEvents();
    SUCCEED();
}

}  // namespace
}  // namespace pelk
