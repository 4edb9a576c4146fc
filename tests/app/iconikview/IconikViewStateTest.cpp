/*
 * Table-driven check of the whole iconik window across model states. Each Case gives a start
 * (signed in, mapped), optional steps that drive the model into one state as a user or the desktop
 * would, and the Seen record the window should then show. The test opens the rig, runs the steps,
 * reads every relevant widget into a Seen through seen(), and compares whole records, so a
 * mismatch prints all fields through operator<<. PrintTo and the naming lambda give each
 * instantiation its case's name.
 */
#include "IconikViewRig.h"
#include "app/model/AppTexts.h"

#include <QLabel>
#include <QPushButton>

#include <functional>
#include <ostream>

namespace pelk::test {
namespace {

// What the window shows a user in one state of the model.
struct Seen {
    // Field order matters: seen() builds a Seen by aggregate initialisation and the cases table
    // lists values in this same order.
    QString account;
    QString signButton;
    bool signEnabled;
    bool verifyEnabled;
    bool actionsEnabled;
    bool continueShown;
    // True only when the continue button is both shown and usable.
    bool continueEnabled;
    // Counts only useStorage buttons visible within the window.
    int storageButtons;
    bool assetShown;
    bool assetEnabled;
    bool shareShown;
    bool copiedShown;
    bool progressShown;
    bool cancelShown;
    // The mapping disclosure button's text.
    QString mappingTitle;

    // Defaulted comparison checks every field memberwise.
    bool operator==(const Seen&) const = default;
};

// Lets gtest print a mismatched Seen; bools print as 0 or 1, and paired flags sit side by side, so
// "continue:10" means shown but not enabled.
std::ostream& operator<<(std::ostream& out, const Seen& s) {
    return out << s.account.toStdString() << " / " << s.signButton.toStdString()
               << (s.signEnabled ? "" : " (off)") << " verify:" << s.verifyEnabled
               << " actions:" << s.actionsEnabled << " continue:" << s.continueShown << s.continueEnabled
               << " storages:" << s.storageButtons << " asset:" << s.assetShown << s.assetEnabled
               << " share:" << s.shareShown << " copied:" << s.copiedShown << " progress:" << s.progressShown
               << " cancel:" << s.cancelShown << " mapping:\"" << s.mappingTitle.toStdString() << "\"";
}

// Declared ahead because Case's steps pointer takes an IconikViewState, which is defined after
// Case.
class IconikViewState;

struct Case {
    const char* name;
    bool signedIn;
    bool mapped;
    // Null when the state right after open() is the one under test.
    void (*act)(IconikViewState&);
    Seen expected;
};

// Failure messages name the case rather than dumping its whole Seen.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class IconikViewState : public IconikViewRig, public testing::WithParamInterface<Case> {
  protected:
    Seen seen() {
        // Pending events are processed first so visibility and text updates have landed before the
        // widgets are read.
        QApplication::processEvents();
        int storages = 0;
        for (auto* button : window_->findChildren<QPushButton*>(QStringLiteral("useStorage"))) {
            if (button->isVisibleTo(window_.get())) ++storages;
        }
        // The three action buttons must share one enabled state, checked here so the record keeps
        // a single flag.
        const bool actions = usable("openInIconik");
        EXPECT_EQ(usable("copyTeamLink"), actions);
        EXPECT_EQ(usable("createShareLink"), actions);
        return Seen{find<QLabel>("account")->text(),
                    textOf("signInOut"),
                    usable("signInOut"),
                    usable("verifyMapping"),
                    actions,
                    shown("continuePending"),
                    shown("continuePending") && usable("continuePending"),
                    storages,
                    shown("assetBox"),
                    usable("assetBox"),
                    shown("shareOptions"),
                    shown("copiedLink"),
                    shown("progress"),
                    shown("cancel"),
                    textOf("mappingDisclosure")};
    }

  public:
    // Steps that bring the model into one state, as a user or the desktop would.
    static void signInStarts(IconikViewState& rig) {
        // The click must leave the model busy and cancellable at once; the wait then confirms the
        // browser was opened.
        rig.find<QPushButton>("signInOut")->click();
        ASSERT_TRUE(rig.model_->busy() && rig.model_->canCancel());
        ASSERT_TRUE(spinUntil([&rig] { return rig.browserOpened_ == 1; }));
    }
    // Two file records on different storages make verification return two candidates.
    static void ambiguous(IconikViewState& rig) {
        rig.fake_.answer(
            "GET", assetPath(assetA),
            FakeAnswer::json(
                200, QByteArray::fromStdString(nlohmann::json{{"id", assetA}, {"title", "Clip"}}.dump())));
        rig.fake_.answer("GET", filesPath(assetA),
                         FakeAnswer::json(200, pageOf({fileOf(assetA, storage1, clipPath),
                                                       fileOf(assetA, storage2, clipPath)})));
        rig.model_->setSampleAsset(QString::fromStdString("https://app.iconik.io/asset/" + assetA));
        rig.model_->setSamplePath(QString::fromStdString(clipPath));
        rig.find<QPushButton>("verifyMapping")->click();
        rig.settle();
        ASSERT_EQ(rig.model_->candidates().size(), 2u) << rig.model_->status().toStdString();
    }
    // Starts from two candidates; the storage1 listing and asset answers are queued before the
    // first candidate is clicked, and a mapping must follow.
    static void chosen(IconikViewState& rig) {
        ambiguous(rig);
        // An ASSERT inside ambiguous only returns from that helper, so its failure is checked here
        // before going on.
        if (testing::Test::HasFatalFailure()) return;
        rig.indexed();
        rig.window_->findChildren<QPushButton*>(QStringLiteral("useStorage")).front()->click();
        rig.settle();
        ASSERT_TRUE(rig.model_->hasMapping()) << rig.model_->status().toStdString();
    }
    static void shareOptions(IconikViewState& rig) { rig.IconikViewRig::shareOptions(); }
    // A 400 ms delay keeps the POST in flight, so the check sees the model busy and not
    // cancellable; the test's final settle() waits it out.
    static void sharing(IconikViewState& rig) {
        rig.IconikViewRig::shareOptions();
        if (testing::Test::HasFatalFailure()) return;
        FakeAnswer slow = FakeAnswer::json(201, R"({"url":"https://share.example/s/1"})");
        slow.delay = 400ms;
        rig.fake_.answer("POST", sharePath(assetA), slow);
        rig.find<QPushButton>("createShare")->click();
        ASSERT_TRUE(rig.model_->busy() && !rig.model_->canCancel());
    }
    // A copy action on the indexed file; waits until a copied URL exists and the model is idle.
    static void copied(IconikViewState& rig) {
        rig.indexed();
        rig.model_->run(IconikAction(IconikAction::Kind::copy, clipPath));
        ASSERT_TRUE(spinUntil([&rig] { return rig.model_->copiedURL().has_value() && !rig.model_->busy(); }))
            << rig.model_->status().toStdString();
    }
    // Signing out after the share options must hide the asset box.
    static void assetThenSignOut(IconikViewState& rig) {
        rig.IconikViewRig::shareOptions();
        if (testing::Test::HasFatalFailure()) return;
        rig.find<QPushButton>("signInOut")->click();
        ASSERT_TRUE(spinUntil([&rig] { return !rig.model_->signedIn(); }));
    }
    // A share action URL handed to the model is held as pending until it can run.
    static void pending(IconikViewState& rig) {
        rig.model_->handle(
            QString::fromStdString(IconikAction(IconikAction::Kind::share, clipPath).url().string()));
        ASSERT_TRUE(spinUntil([&rig] { return rig.model_->hasPending(); }));
    }
    // Verifying the mapping while the action is held keeps it pending, which makes continue
    // usable.
    static void pendingThenVerified(IconikViewState& rig) {
        pending(rig);
        if (testing::Test::HasFatalFailure()) return;
        rig.indexed();
        rig.fake_.answer("GET", filesPath(assetA),
                         FakeAnswer::json(200, pageOf({fileOf(assetA, storage1, clipPath)})));
        rig.model_->setSampleAsset(QString::fromStdString("https://app.iconik.io/asset/" + assetA));
        rig.model_->setSamplePath(QString::fromStdString(clipPath));
        rig.find<QPushButton>("verifyMapping")->click();
        rig.settle();
        ASSERT_TRUE(rig.model_->hasMapping() && rig.model_->hasPending())
            << rig.model_->status().toStdString();
    }
};

// Texts come from AppTexts so the table follows the app's own wording.
const QString in = texts::iconikConnected, out = texts::iconikConnect;
const QString signOut = texts::iconikSignOut, signIn = texts::iconikSignIn;
const QString setUp = texts::mappingSetUp, verified = texts::mappingVerified;
using S = IconikViewState;

// clang-format off
//  account, sign button and whether it works; verify; actions; continue shown, works; storage buttons;
//  asset box shown, works; share options; copied link; progress; cancel; mapping title
const Case cases[] = {
    {"SignedOut", false, false, nullptr,
     {out, signIn, true, false, true, false, false, 0, false, true, false, false, false, false, setUp}},
    {"SignedIn", true, true, nullptr,
     {in, signOut, true, true, true, false, false, 0, false, true, false, false, false, false, verified}},
    {"SigningInCanBeCancelled", false, false, S::signInStarts,
     {out, signIn, false, false, false, false, false, 0, false, false, false, false, true, true, setUp}},
    {"CandidatesShown", true, false, S::ambiguous,
     {in, signOut, true, true, true, false, false, 2, false, true, false, false, false, false, setUp}},
    {"CandidateChosenClearsThem", true, false, S::chosen,
     {in, signOut, true, true, true, false, false, 0, false, true, false, false, false, false, verified}},
    {"ShareOptions", true, true, S::shareOptions,
     {in, signOut, true, true, true, false, false, 0, true, true, true, false, false, false, verified}},
    {"SharingCannotBeCancelled", true, true, S::sharing,
     {in, signOut, false, false, false, false, false, 0, true, false, true, false, true, false, verified}},
    {"Copied", true, true, S::copied,
     {in, signOut, true, true, true, false, false, 0, true, true, false, true, false, false, verified}},
    {"AssetGoneAfterSignOut", true, true, S::assetThenSignOut,
     {out, signIn, true, false, true, false, false, 0, false, true, false, false, false, false, verified}},
    {"PendingWaitsForSignIn", false, true, S::pending,
     {out, signIn, true, false, true, true, false, 0, false, true, false, false, false, false, verified}},
    {"PendingNeedsTheMapping", true, false, S::pending,
     {in, signOut, true, true, true, true, false, 0, false, true, false, false, false, false, setUp}},
    {"PendingContinuesOnceVerified", true, false, S::pendingThenVerified,
     {in, signOut, true, true, true, true, true, 0, false, true, false, false, false, false, verified}},
};
// clang-format on

TEST_P(IconikViewState, ShowsTheModelState) {
    const Case& c = GetParam();
    open(c.signedIn, c.mapped);
    // A fatal failure inside open() only returns from open(), so it is checked here.
    if (HasFatalFailure()) return;
    if (c.act != nullptr) c.act(*this);
    if (HasFatalFailure()) return;
    EXPECT_EQ(seen(), c.expected);
    // An operation that cannot be cancelled, such as the slow share, is waited out here;
    // cancellable ones are cancelled by the rig's destructor.
    if (!model_->canCancel()) settle();
}

// Test names come from the case names, so each must be unique and a valid identifier.
INSTANTIATE_TEST_SUITE_P(Table, IconikViewState, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace pelk::test
