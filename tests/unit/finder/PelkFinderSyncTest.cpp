/*
 * Tests PelkFinderSync against fakes. Each Harness wires a fake controller, URL opener, recording
 * pasteboard and logger to the extension, along with a mount table it reads through a lambda
 * whenever it asks. Menu tests check which selections and menu kinds get the one fixed submenu.
 * Action tests drive perform with each action id and compare log entries, opened URLs and
 * pasteboard calls. Watched-folder tests change the mount table and call refreshRoots to see the
 * watched list follow it.
 */
#include "finder/PelkFinderSync.h"

#include "core/iconik/IconikAction.h"
#include "core/link/PelkLink.h"
#include "core/link/RichClipboard.h"
#include "pelk/BuildConfig.h"
#include "tests/support/RecordingPasteboard.h"
#include "tests/unit/finder/FinderFakes.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pelk {
namespace {

using test::FakeFinderController;
using test::RecordingLogger;
using test::RecordingOpener;
using test::RecordingPasteboard;

// None of these paths exists: the extension must decide from the mount table alone.
constexpr const char* shareRoot = "/media/pelk/PELK-NAS-1";

// The mount source the share must come from, built from build::nasHost and the share name in
// //host/share form.
std::string source() {
    return std::string("//") + build::nasHost + "/PELK-NAS-1";
}

// Called without the directory flag, so selected items, the mount point included, are passed as
// plain file URLs.
Url file(const std::string& path) {
    return Url::fromFilePath(path);
}

struct Harness {
    // The lambda captures this, so the extension sees whatever mounts holds at the moment it asks,
    // and tests can mount or unmount by editing mounts later. sync is declared last, so the fakes
    // it is handed are constructed before it.
    Harness() : sync(controller, opener, pasteboard, logger, [this] { return mounts; }) {}

    void select(std::vector<Url> urls) { controller.selection = std::move(urls); }

    // Default table: the share mounted at shareRoot as a directory URL, from the expected source.
    std::vector<ShareMount> mounts{ShareMount(Url::fromFilePath(shareRoot, true), source())};
    FakeFinderController controller;
    RecordingOpener opener;
    RecordingPasteboard pasteboard;
    RecordingLogger logger;
    PelkFinderSync sync;
};

// The single top-level entry that every accepted selection must produce, compared whole, so
// titles, icons and action ids are all fixed by this value.
std::vector<FinderMenuItem> expectedMenu() {
    FinderMenuItem separator;
    separator.separator = true;
    return {FinderMenuItem{
        "Pelk Link",
        "insert-link-symbolic",
        "",
        {
            {"Copy Pelk Link", "insert-link-symbolic", "copyLink", {}, false},
            separator,
            {"Open in iconik", "document-open-symbolic", "openIconik", {}, false},
            {"Copy iconik team link", "edit-copy-symbolic", "copyIconik", {}, false},
            {"Create iconik share link\u2026", "document-send-symbolic", "shareIconik", {}, false},
        },
        false}};
}

// One row of the menu table: the selection the controller returns (nullopt when it gives no list
// at all), the menu kind asked for, and whether a menu is expected.
struct MenuCase {
    const char* name;
    std::optional<std::vector<Url>> selection;
    FinderMenuKind kind;
    bool menu;
};

TEST(PelkFinderSyncMenu, OnlySingleItemsOnTheShareGetTheMenu) {
    const std::string inShare = std::string(shareRoot) + "/Projects/Cut 1/scene.mov";
    // Rows cover each accepted kind of item, then each refusal. The refusals are: more than one
    // item, no list, other menu kinds, a path outside the share, a sibling whose name only starts
    // with the share's, a backslash or newline in the name, a non-file URL and a file URL with a
    // host.
    const std::vector<MenuCase> cases = {
        {"file", std::vector{file(inShare)}, FinderMenuKind::contextualMenuForItems, true},
        {"folder", std::vector{Url::fromFilePath(std::string(shareRoot) + "/Projects", true)},
         FinderMenuKind::contextualMenuForItems, true},
        {"mount point", std::vector{file(shareRoot)}, FinderMenuKind::contextualMenuForItems, true},
        {"two items", std::vector{file(inShare), file(std::string(shareRoot) + "/b.mov")},
         FinderMenuKind::contextualMenuForItems, false},
        {"empty selection", std::vector<Url>{}, FinderMenuKind::contextualMenuForItems, false},
        {"no selection list", std::nullopt, FinderMenuKind::contextualMenuForItems, false},
        {"background", std::vector{file(inShare)}, FinderMenuKind::contextualMenuForContainer, false},
        {"sidebar", std::vector{file(inShare)}, FinderMenuKind::contextualMenuForSidebar, false},
        {"toolbar", std::vector{file(inShare)}, FinderMenuKind::toolbarItemMenu, false},
        {"outside the share", std::vector{file("/home/ana/notes.txt")},
         FinderMenuKind::contextualMenuForItems, false},
        {"sibling named like the share", std::vector{file("/media/pelk/PELK-NAS-1-old/a.mov")},
         FinderMenuKind::contextualMenuForItems, false},
        {"invalid path", std::vector{file(std::string(shareRoot) + "/bad\\name.mov")},
         FinderMenuKind::contextualMenuForItems, false},
        {"control character", std::vector{file(std::string(shareRoot) + "/bad\nname.mov")},
         FinderMenuKind::contextualMenuForItems, false},
        {"not a file URL", std::vector{*Url::parse("smb://pelk-nas/PELK-NAS-1/a.mov")},
         FinderMenuKind::contextualMenuForItems, false},
        {"remote file URL", std::vector{*Url::parse("file://elsewhere/media/pelk/PELK-NAS-1/a.mov")},
         FinderMenuKind::contextualMenuForItems, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh Harness per row, so recordings from one case cannot leak into the next.
        Harness h;
        h.controller.selection = c.selection;
        auto menu = h.sync.menu(c.kind);
        if (c.menu) {
            ASSERT_TRUE(menu.has_value());
            EXPECT_EQ(*menu, expectedMenu());
        } else {
            EXPECT_FALSE(menu.has_value());
        }
        // Building or refusing a menu is silent and touches nothing.
        EXPECT_TRUE(h.logger.entries.empty());
        EXPECT_TRUE(h.opener.opened.empty());
        EXPECT_TRUE(h.pasteboard.calls.empty());
    }
}

TEST(PelkFinderSyncMenu, NoMenuWhileTheShareIsNotMounted) {
    Harness h;
    h.select({file(std::string(shareRoot) + "/a.mov")});
    // Cleared after select: the mount table is consulted when menu is called, not when the harness
    // is built.
    h.mounts.clear();
    EXPECT_FALSE(h.sync.menu(FinderMenuKind::contextualMenuForItems).has_value());
    // A mount of another share at the same place does not count either.
    h.mounts = {
        ShareMount(Url::fromFilePath(shareRoot, true), std::string("//") + build::nasHost + "/OTHER")};
    // Same mount point with a source naming OTHER, so the source must match as well as the path.
    EXPECT_FALSE(h.sync.menu(FinderMenuKind::contextualMenuForItems).has_value());
}

// What an action must leave behind; a default Outcome means nothing logged, nothing opened and
// nothing written.
struct Outcome {
    std::vector<std::string> log;
    std::vector<std::string> opened;
    std::optional<std::string> plainText;  // the link on the pasteboard, if one was written
};

// refusePasteboard makes the recording pasteboard fail its writes, so the failure path can be
// checked.
struct ActionCase {
    const char* name;
    std::optional<std::vector<Url>> selection;
    std::string_view action;
    bool refusePasteboard;
    Outcome expected;
};

// The expected URL comes from IconikAction itself, so the rows check that the extension hands over
// that exact encoding.
std::string actionUrl(IconikAction::Kind kind, const std::string& path) {
    return IconikAction(kind, path).url().string();
}

TEST(PelkFinderSyncActions, TableOfSelectionsAndActions) {
    // Space, &, # and + in the relative path exercise the encoders with characters that mean
    // something inside a URL.
    const std::string relative = "Projects/Cut 1/scene & take #2+.mov";
    const Url item = file(std::string(shareRoot) + "/" + relative);
    const Url root = file(shareRoot);
    const Url outside = file("/home/ana/notes.txt");
    const std::vector<Url> two{item, file(std::string(shareRoot) + "/b.mov")};
    // The mount point maps to an empty relative path, which PelkLink accepts.
    const std::string rootLink = PelkLink("").url().string();
    const std::string itemLink = PelkLink(relative).url().string();
    const std::string invalid = "Invalid iconik selection";
    const std::string noLink = "Unable to create a link for the selection";

    // Multi-item and empty selections do nothing and log nothing. The mount point can be copied as
    // a link, but its empty path is refused by the iconik actions, which log the fixed
    // invalid-selection text.
    const std::vector<ActionCase> cases = {
        {"two items: copy", two, PelkFinderSync::copyLinkAction, false, {}},
        {"two items: open", two, PelkFinderSync::openIconikAction, false, {}},
        {"two items: team link", two, PelkFinderSync::copyIconikAction, false, {}},
        {"two items: share", two, PelkFinderSync::shareIconikAction, false, {}},
        {"no selection list: copy", std::nullopt, PelkFinderSync::copyLinkAction, false, {}},
        {"no selection: open", std::vector<Url>{}, PelkFinderSync::openIconikAction, false, {}},
        {"file: copy", std::vector{item}, PelkFinderSync::copyLinkAction, false, {{}, {}, itemLink}},
        {"file: open",
         std::vector{item},
         PelkFinderSync::openIconikAction,
         false,
         {{}, {actionUrl(IconikAction::Kind::open, relative)}, std::nullopt}},
        {"file: team link",
         std::vector{item},
         PelkFinderSync::copyIconikAction,
         false,
         {{}, {actionUrl(IconikAction::Kind::copy, relative)}, std::nullopt}},
        {"file: share",
         std::vector{item},
         PelkFinderSync::shareIconikAction,
         false,
         {{}, {actionUrl(IconikAction::Kind::share, relative)}, std::nullopt}},
        {"mount point: copy", std::vector{root}, PelkFinderSync::copyLinkAction, false, {{}, {}, rootLink}},
        {"mount point: open",
         std::vector{root},
         PelkFinderSync::openIconikAction,
         false,
         {{invalid}, {}, {}}},
        {"mount point: team link",
         std::vector{root},
         PelkFinderSync::copyIconikAction,
         false,
         {{invalid}, {}, {}}},
        {"mount point: share",
         std::vector{root},
         PelkFinderSync::shareIconikAction,
         false,
         {{invalid}, {}, {}}},
        {"outside: copy", std::vector{outside}, PelkFinderSync::copyLinkAction, false, {{noLink}, {}, {}}},
        {"outside: open", std::vector{outside}, PelkFinderSync::openIconikAction, false, {{invalid}, {}, {}}},
        {"pasteboard refuses",
         std::vector{item},
         PelkFinderSync::copyLinkAction,
         true,
         {{"Pasteboard write failed"}, {}, {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        h.controller.selection = c.selection;
        h.pasteboard.refuseWrites = c.refusePasteboard;
        // Every row uses a known id, and perform returns true for each of them whatever the
        // selection.
        ASSERT_TRUE(h.sync.perform(c.action));
        EXPECT_EQ(h.logger.entries, c.expected.log);
        EXPECT_EQ(h.opener.opened, c.expected.opened);
        if (c.expected.plainText) {
            // Exactly one item written, whose plain-text member holds the link.
            ASSERT_EQ(h.pasteboard.items.size(), 1u);
            const std::string* plain = h.pasteboard.data(std::string(RichClipboard::plainTextType));
            ASSERT_NE(plain, nullptr);
            EXPECT_EQ(*plain, *c.expected.plainText);
        } else {
            EXPECT_TRUE(h.pasteboard.items.empty());
        }
        // Only a copy whose link could be made touches the pasteboard: clear, then the one write.
        bool attempted = c.expected.plainText || c.refusePasteboard;
        const std::vector<std::string> calls =
            attempted ? std::vector<std::string>{"clear", "write"} : std::vector<std::string>{};
        EXPECT_EQ(h.pasteboard.calls, calls);
    }
}

TEST(PelkFinderSyncActions, CopyOnTheMountPointNamesTheShare) {
    Harness h;
    h.select({file(shareRoot)});
    h.sync.copyLink();
    // On the mount point the HTML form is labelled PELK-NAS-1, since the empty relative path gives
    // no file name to show.
    const std::string* html = h.pasteboard.data(std::string(RichClipboard::htmlType));
    ASSERT_NE(html, nullptr);
    EXPECT_EQ(*html, RichClipboard::html(PelkLink("").url().string(), "PELK-NAS-1"));
    EXPECT_TRUE(h.logger.entries.empty());
}

TEST(PelkFinderSyncActions, OpenHandsOffAnActionTheApplicationDecodesBack) {
    Harness h;
    // Non-ASCII, = and & in the path must survive encoding into the URL the opener receives.
    const std::string relative = "Projects/Cut 1/sc\u00e8ne=1&2.mov";
    h.select({file(std::string(shareRoot) + "/" + relative)});
    h.sync.openIconik();
    ASSERT_EQ(h.opener.opened.size(), 1u);
    IconikAction decoded = IconikAction::fromString(h.opener.opened.front());
    EXPECT_EQ(decoded.kind(), IconikAction::Kind::open);
    EXPECT_EQ(decoded.path(), relative);
    // rfind from position 0 can only match at the start, so this checks the prefix.
    EXPECT_EQ(h.opener.opened.front().rfind("pelklink://iconik?", 0), 0u);
}

TEST(PelkFinderSyncActions, EachActionReadsTheSelectionAndMountsAnew) {
    Harness h;
    h.select({file(std::string(shareRoot) + "/a.mov")});
    // The menu sees a.mov here; the selection is then changed before the action runs.
    ASSERT_TRUE(h.sync.menu(FinderMenuKind::contextualMenuForItems).has_value());

    // The selection changed between the menu and the click: the click's selection counts.
    h.select({file(std::string(shareRoot) + "/b.mov")});
    h.sync.openIconik();
    // Built from b.mov, the selection read at the click, not the one the menu saw.
    EXPECT_EQ(h.opener.opened, std::vector{actionUrl(IconikAction::Kind::open, "b.mov")});

    // The share went away after the menu was shown.
    h.mounts.clear();
    h.sync.copyLink();
    h.sync.shareIconik();
    // With no mounts, copyLink logs the link error and shareIconik the iconik one; the opener
    // keeps only the earlier URL and the pasteboard is never touched.
    EXPECT_EQ(h.logger.entries, (std::vector<std::string>{"Unable to create a link for the selection",
                                                          "Invalid iconik selection"}));
    EXPECT_EQ(h.opener.opened.size(), 1u);
    EXPECT_TRUE(h.pasteboard.calls.empty());
}

TEST(PelkFinderSyncActions, UnknownActionIdsAreRefused) {
    Harness h;
    h.select({file(std::string(shareRoot) + "/a.mov")});
    // Ids match exactly: copylink differs from the menu's copyLink only in case and is still
    // refused, as is the empty id.
    EXPECT_FALSE(h.sync.perform("copylink"));
    EXPECT_FALSE(h.sync.perform(""));
    EXPECT_TRUE(h.opener.opened.empty());
    EXPECT_TRUE(h.pasteboard.calls.empty());
}

// URL strings, so watched folders compare as readable text.
std::vector<std::string> texts(const std::vector<Url>& urls) {
    std::vector<std::string> out;
    for (const auto& url : urls) out.push_back(url.string());
    return out;
}

TEST(PelkFinderSyncWatchedFolders, FollowMountsAndUnmounts) {
    Harness h;
    // Set once at start.
    EXPECT_EQ(h.controller.watchedUpdates, 1);
    EXPECT_EQ(texts(h.controller.watched), (std::vector<std::string>{"file:///media/pelk/PELK-NAS-1/"}));

    h.mounts.clear();
    // refreshRoots reads the mount table again; with no mounts, nothing is watched.
    h.sync.refreshRoots();
    EXPECT_TRUE(h.controller.watched.empty());

    // Mounted again under a new name: the new mount point is watched, and items there get the menu.
    const std::string renamed = "/media/pelk/PELK-NAS-1-1";
    h.mounts = {ShareMount(Url::fromFilePath(renamed, true), source())};
    h.sync.refreshRoots();
    EXPECT_EQ(texts(h.controller.watched), (std::vector<std::string>{"file:///media/pelk/PELK-NAS-1-1/"}));
    h.select({file(renamed + "/a.mov")});
    EXPECT_TRUE(h.sync.menu(FinderMenuKind::contextualMenuForItems).has_value());
    h.select({file(std::string(shareRoot) + "/a.mov")});
    // The old mount point no longer gets the menu, although its path is a prefix of the new one,
    // because only current mounts count.
    EXPECT_FALSE(h.sync.menu(FinderMenuKind::contextualMenuForItems).has_value());

    // Mounted twice: both mount points, in table order.
    h.mounts.insert(h.mounts.begin(), ShareMount(Url::fromFilePath(shareRoot, true), source()));
    h.sync.refreshRoots();
    EXPECT_EQ(texts(h.controller.watched), (std::vector<std::string>{"file:///media/pelk/PELK-NAS-1/",
                                                                     "file:///media/pelk/PELK-NAS-1-1/"}));
    // One update at construction plus one for each of the three refreshRoots calls: 1 + 3 = 4.
    EXPECT_EQ(h.controller.watchedUpdates, 4);
}

}  // namespace
}  // namespace pelk
