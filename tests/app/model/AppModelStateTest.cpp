/*
 * Drives AppModel through opening links, waiting for the share to mount, resolving items,
 * time-outs and cancelling, all on ModelRig fakes. Time moves only through rig.advance, and
 * background work returns only on dispatch.finishBackground, so each script fixes the order of
 * events exactly. Each StateCase runs its script and is then checked against an Outcome: status,
 * error flag, busy flag, revealed items and how often the window was shown. When not busy, no
 * timer may still run. The standalone tests check the wording of the connect alert and that
 * callbacks arriving after the model is destroyed do nothing.
 */
#include "tests/app/model/ModelRig.h"

#include "core/link/NAS.h"

#include <gtest/gtest.h>

namespace pelk::test {
namespace {

using namespace std::chrono_literals;

const QString initial = QStringLiteral("Choose a NAS item to copy your first link.");
const QString waiting =
    QStringLiteral("Complete the NAS connection in the file manager. Waiting up to 60 seconds…");
const QString finding = QStringLiteral("Finding Cut 3.mov…");
const QString revealed = QStringLiteral("Revealed Cut 3.mov in the file manager.");
const QString checking = QStringLiteral("Checking NAS access…");
const QString connected = QStringLiteral("Connected. Your account can access PELK-NAS-1.");
// Refusal shown while a timed-out background request has not yet returned; any new open, test or
// connect gets this until it does.
const QString gateBusy = QStringLiteral(
    "The system is still finishing the previous NAS request. Check Wi-Fi or Tailscale and reconnect the "
    "share "
    "in the file manager, then retry once that request returns.");
// Shown when a resolution reaches 15 s, as TimeOutAtFifteenSecondsDropsTheLateResult traces to the
// millisecond.
const QString tooSlow = QStringLiteral(
    "The NAS is taking too long to respond. Check Wi-Fi or Tailscale and reconnect the share in the file "
    "manager. The system must finish the previous request before you can retry.");
// Shown when the mount wait gives up after 60 s.
const QString neverMounted = QStringLiteral(
    "The NAS hasn’t connected yet. Check Tailscale and complete the file manager’s sign-in, then try again.");
// Shown by a cancel while background work is still outstanding; stoppedIdle is shown when nothing
// is outstanding.
const QString stoppedDraining = QStringLiteral(
    "Stopped waiting. The system is still finishing the NAS request; you can retry once it returns.");
const QString stoppedIdle =
    QStringLiteral("Stopped waiting. You can also cancel any connection dialog in the file manager.");

// Takes the expected text from LinkError itself, so these rows follow its wording instead of
// copying it.
QString describe(LinkError::Code code) {
    return QString::fromUtf8(LinkError(code).what());
}

// revealed holds share-relative paths that the test maps to absolute ones before comparing;
// windowShown counts calls to the showWindow callback.
struct Outcome {
    QString status;
    bool isError;
    bool busy;
    std::vector<std::string> revealed;  // relative paths of the items shown in the file manager
    int windowShown;
};

struct StateCase {
    const char* name;
    std::function<void(ModelRig&)> script;
    Outcome expected;
};

void PrintTo(const StateCase& c, std::ostream* out) {
    *out << c.name;
}

// The open of a link on an unmounted share, answered by the test.
void openUnmounted(ModelRig& rig, int button) {
    // ASSERT in a void helper only returns from the helper, so a script goes on after a failure
    // here. Button 0 is Connect & Reveal, 1 is Cancel and -1 is a dismissal.
    rig.model->openLink(ModelRig::link("Projects/Cut 3.mov"));
    ASSERT_TRUE(rig.alert.isOpen());
    rig.alert.answer(button);
}

const StateCase stateCases[] = {
    {"OpenWhileWaitingOnlyShowsTheWindow",
     [](ModelRig& rig) {
         // windowShown ends at 2: one with the alert, as ConnectAlertCancelledChangesNothing
         // shows, and one for the second open. Only the first item is revealed.
         openUnmounted(rig, 0);
         rig.model->openLink(ModelRig::link("Projects/Other.wav"));
         EXPECT_EQ(rig.alert.shown.size(), 1u);
         rig.mount();
         rig.advance(1s);
         rig.dispatch.finishBackground();
     },
     {revealed, false, false, {"Projects/Cut 3.mov"}, 2}},
    {"OpenWhileResolvingOnlyShowsTheWindow",
     [](ModelRig& rig) {
         rig.mount();
         // The second open neither changes the status nor queues a job; its only effect is showing
         // the window once.
         rig.model->openLink(ModelRig::link("Projects/Cut 3.mov"));
         rig.model->openLink(ModelRig::link("Projects/Other.wav"));
         EXPECT_EQ(rig.model->status(), finding);
         EXPECT_EQ(rig.dispatch.backgroundJobs(), 1u);
         rig.dispatch.finishBackground();
     },
     {revealed, false, false, {"Projects/Cut 3.mov"}, 1}},
    {"OpenWhileTheGateDrainsIsRefused",
     [](ModelRig& rig) {
         rig.mount();
         rig.model->openLink(ModelRig::link("Projects/Cut 3.mov"));
         // At 15 s the first resolution times out with its job still pending, so the second open
         // is refused with gateBusy. The window count is 2: once for the time-out and once for the
         // refusal.
         rig.advance(15s);
         rig.model->openLink(ModelRig::link("Projects/Other.wav"));
         EXPECT_EQ(rig.dispatch.backgroundJobs(), 1u);
     },
     {gateBusy, true, false, {}, 2}},
    {"ConnectAlertCancelledChangesNothing",
     [](ModelRig& rig) { openUnmounted(rig, 1); },
     {initial, false, false, {}, 1}},
    {"ConnectAlertDismissedChangesNothing",
     [](ModelRig& rig) { openUnmounted(rig, -1); },
     {initial, false, false, {}, 1}},
    {"MountOnTheTenthTickReveals",
     [](ModelRig& rig) {
         // The connect URL is asked for once. Ticks come each second, so a mount before the tenth
         // tick starts resolving on it and stops the wait timer.
         openUnmounted(rig, 0);
         EXPECT_EQ(rig.workspace.connected, std::vector<std::string>{NAS::connectionURL().string()});
         rig.advance(9s);
         EXPECT_EQ(rig.model->status(), waiting);
         EXPECT_TRUE(rig.model->busy());
         rig.mount();
         rig.advance(1s);
         EXPECT_EQ(rig.model->status(), finding);
         EXPECT_EQ(rig.scheduler.runningTimers(), 0u);
         rig.dispatch.finishBackground();
     },
     {revealed, false, false, {"Projects/Cut 3.mov"}, 1}},
    {"NeverMountingGivesUpAtTheFirstTickAfterSixtySeconds",
     [](ModelRig& rig) {
         openUnmounted(rig, 0);
         // A tick at 60 s still waits and the one at 61 s gives up. It stops the timer, so a later
         // mount starts no job.
         rig.advance(60s);  // the tick at exactly the deadline keeps waiting
         EXPECT_EQ(rig.model->status(), waiting);
         EXPECT_TRUE(rig.model->busy());
         rig.advance(1s);
         EXPECT_EQ(rig.scheduler.runningTimers(), 0u);
         rig.mount();
         rig.advance(5s);  // a mount after giving up starts nothing
         EXPECT_EQ(rig.dispatch.backgroundJobs(), 0u);
     },
     {neverMounted, true, false, {}, 1}},
    {"ConnectWithoutLinkTestsTheShareRoot",
     [](ModelRig& rig) {
         // With no item the share root is tested, so the result is connected with nothing revealed
         // and no window shown.
         rig.model->connect(std::nullopt);
         rig.mount();
         rig.advance(1s);
         EXPECT_EQ(rig.model->status(), checking);
         rig.dispatch.finishBackground();
     },
     {connected, false, false, {}, 0}},
    {"ConnectTwiceStartsOneWait",
     [](ModelRig& rig) {
         rig.model->connect(std::nullopt);
         // A second connect during a wait neither asks the workspace again nor adds a timer.
         rig.model->connect(std::nullopt);
         EXPECT_EQ(rig.workspace.connected.size(), 1u);
         EXPECT_EQ(rig.scheduler.runningTimers(), 1u);
     },
     {waiting, false, true, {}, 0}},
    {"WorkspaceRefusingTheConnectionURL",
     [](ModelRig& rig) {
         // An immediate refusal ends things before any wait timer starts.
         rig.workspace.acceptsConnect = false;
         rig.model->connect(PelkLink("Projects/Cut 3.mov"));
         EXPECT_EQ(rig.scheduler.runningTimers(), 0u);
     },
     {QStringLiteral(
          "Could not open Connect to Server. Use Files → Other Locations → Connect to Server and enter ") +
          QString::fromStdString(NAS::connectionURL().string()) + QStringLiteral("."),
      true,
      false,
      {},
      0}},
    {"RefusalThatArrivesLaterEndsTheWait",
     [](ModelRig& rig) {
         // The workspace holds its answer; a refusal arriving 3 s into the wait ends it, and a
         // later mount starts nothing.
         rig.workspace.answersLater = true;
         rig.model->connect(PelkLink("Projects/Cut 3.mov"));
         rig.advance(3s);
         EXPECT_EQ(rig.model->status(), waiting);
         rig.workspace.answer(false);
         EXPECT_EQ(rig.scheduler.runningTimers(), 0u);
         rig.mount();
         rig.advance(2s);
         EXPECT_EQ(rig.dispatch.backgroundJobs(), 0u);
     },
     {QStringLiteral(
          "Could not open Connect to Server. Use Files → Other Locations → Connect to Server and enter ") +
          QString::fromStdString(NAS::connectionURL().string()) + QStringLiteral("."),
      true,
      false,
      {},
      0}},
    {"LateRefusalOfAnEndedWaitChangesNothing",
     [](ModelRig& rig) {
         // Answers are delivered in request order. The first request's refusal arrives after its
         // wait already ended in a reveal, so it leaves the second wait running. The final status,
         // connected, comes from the second request.
         rig.workspace.answersLater = true;
         rig.model->connect(PelkLink("Projects/Cut 3.mov"));
         rig.mount();
         rig.advance(1s);  // the mount came before the desktop answered
         rig.dispatch.finishBackground();
         rig.model->connect(std::nullopt);
         rig.workspace.answer(false);  // answers the first request: the second wait goes on
         EXPECT_EQ(rig.model->status(), waiting);
         rig.advance(1s);
         rig.dispatch.finishBackground();
         rig.workspace.answer(true);
     },
     {connected, false, false, {"Projects/Cut 3.mov"}, 0}},
    {"TimeOutAtFifteenSecondsDropsTheLateResult",
     [](ModelRig& rig) {
         rig.mount();
         rig.model->openLink(ModelRig::link("Projects/Cut 3.mov"));
         // 14 999 ms still reads finding, and 1 ms more reaches 15 000 ms and times out. From then
         // on test and connect are refused without reaching the workspace, and the late result
         // adds no reveal.
         rig.advance(14999ms);
         EXPECT_EQ(rig.model->status(), finding);
         rig.advance(1ms);
         EXPECT_EQ(rig.model->status(), tooSlow);
         rig.model->testConnection();
         EXPECT_EQ(rig.model->status(), gateBusy);
         rig.model->connect(std::nullopt);
         EXPECT_EQ(rig.model->status(), gateBusy);
         EXPECT_TRUE(rig.workspace.connected.empty());
         rig.dispatch.finishBackground();  // the late result is dropped
     },
     {gateBusy, true, false, {}, 1}},
    {"AfterTheLateResultReturnsTestWorksAgain",
     [](ModelRig& rig) {
         rig.mount();
         // Once the late result returns at 20 s, the gate is free and testConnection starts work
         // again.
         rig.model->openLink(ModelRig::link("Projects/Cut 3.mov"));
         rig.advance(20s);
         rig.dispatch.finishBackground();
         rig.model->testConnection();
         EXPECT_EQ(rig.model->status(), checking);
         rig.dispatch.finishBackground();
     },
     {connected, false, false, {}, 1}},
    {"TimeOutOfAnEarlierResolutionLeavesTheNextOneAlone",
     [](ModelRig& rig) {
         rig.mount();
         // The first resolution returns at 1 s, and the second starts at 5 s. At 15 s the first
         // one's old deadline passes and must not touch the second, which times out at 5 + 15 = 20
         // s.
         rig.model->openLink(ModelRig::link("Projects/Cut 3.mov"));
         rig.advance(1s);
         rig.dispatch.finishBackground();
         rig.advance(4s);
         rig.model->openLink(ModelRig::link("Projects/Other.wav"));
         rig.advance(10s);  // the first resolution's time-out comes due
         EXPECT_EQ(rig.model->status(), QStringLiteral("Finding Other.wav…"));
         EXPECT_TRUE(rig.model->busy());
         rig.advance(5s);
     },
     {tooSlow, true, false, {"Projects/Cut 3.mov"}, 1}},
    {"CancelWhileResolvingDropsTheSuccess",
     [](ModelRig& rig) {
         rig.mount();
         // Cancelling before the result returns is not an error. The returned success is dropped,
         // and the cancelled time-out never fires, so the window count stays 0.
         rig.model->openLink(ModelRig::link("Projects/Cut 3.mov"));
         rig.model->cancelWaiting();
         EXPECT_EQ(rig.model->status(), stoppedDraining);
         rig.dispatch.finishBackground();
         rig.advance(30s);  // nor does the time-out of the cancelled resolution fire
     },
     {stoppedDraining, false, false, {}, 0}},
    {"CancelWhileTheGateDrains",
     [](ModelRig& rig) {
         rig.mount();
         rig.model->openLink(ModelRig::link("Projects/Cut 3.mov"));
         // Cancelling after the time-out still counts the pending job, so the status reads
         // stoppedDraining; the window count of 1 is from the time-out.
         rig.advance(15s);
         rig.model->cancelWaiting();
     },
     {stoppedDraining, false, false, {}, 1}},
    {"CancelWhileWaitingForTheMount",
     [](ModelRig& rig) {
         openUnmounted(rig, 0);
         // The wait timer stops, so a later mount starts nothing.
         rig.model->cancelWaiting();
         EXPECT_EQ(rig.scheduler.runningTimers(), 0u);
         rig.mount();
         rig.advance(5s);
         EXPECT_EQ(rig.dispatch.backgroundJobs(), 0u);
     },
     {stoppedIdle, false, false, {}, 1}},
    {"CancelAfterTheWorkReturned",
     [](ModelRig& rig) {
         rig.mount();
         rig.model->openLink(ModelRig::link("Projects/Cut 3.mov"));
         // The late job has already returned, so nothing is outstanding and the status reads
         // stoppedIdle.
         rig.advance(15s);
         rig.dispatch.finishBackground();
         rig.model->cancelWaiting();
     },
     {stoppedIdle, false, false, {}, 1}},
    {"ResolutionFailureShowsTheErrorAndTheWindow",
     [](ModelRig& rig) {
         rig.mount();
         // No such file exists in the rig's share, so the resolution ends with missingItem and
         // shows the window.
         rig.model->openLink(ModelRig::link("Projects/Gone.mov"));
         EXPECT_EQ(rig.model->status(), QStringLiteral("Finding Gone.mov…"));
         rig.dispatch.finishBackground();
     },
     {describe(LinkError::Code::missingItem), true, false, {}, 1}},
    {"TestWhileNotMounted",
     [](ModelRig& rig) {
         // Fails at once without starting work; the fake share is never mounted here.
         rig.model->testConnection();
         EXPECT_FALSE(rig.model->mounted());
     },
     {QStringLiteral(
          "The share isn’t mounted. Choose Connect to NAS; connect to Tailscale first if you’re away."),
      true,
      false,
      {},
      0}},
    {"LinkThatDoesNotParse",
     [](ModelRig& rig) { rig.model->openLink(*Url::parse("https://example.com/Cut%203.mov")); },
     {describe(LinkError::Code::invalidLink), true, false, {}, 1}},
    {"LinkToAnotherShare",
     [](ModelRig& rig) {
         // The share does not match the approved one, so the link is rejected before any work,
         // with the window shown.
         rig.model->openLink(*Url::parse("pelklink://nas?v=1&server=pelk-nas&share=OTHER&path=a"));
     },
     {describe(LinkError::Code::unapprovedShare), true, false, {}, 1}},
};

class AppModelStates : public ::testing::TestWithParam<StateCase> {};

// The timer check applies only to idle outcomes, because a busy one such as
// ConnectTwiceStartsOneWait keeps its wait timer running.
TEST_P(AppModelStates, EndsAsExpected) {
    ModelRig rig;
    GetParam().script(rig);
    const Outcome& expected = GetParam().expected;
    EXPECT_EQ(rig.model->status(), expected.status);
    EXPECT_EQ(rig.model->isError(), expected.isError);
    EXPECT_EQ(rig.model->busy(), expected.busy);
    std::vector<std::string> revealedItems;
    // Maps to the rig's absolute paths, which the fake workspace records.
    for (const auto& relative : expected.revealed) revealedItems.push_back(rig.file(relative).string());
    EXPECT_EQ(rig.workspace.revealed, revealedItems);
    EXPECT_EQ(rig.windowShown, expected.windowShown);
    if (!expected.busy) {
        EXPECT_EQ(rig.scheduler.runningTimers(), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AppModelStates, ::testing::ValuesIn(stateCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The model is not busy while the alert is open, because waiting starts only after an answer.
TEST(AppModel, ConnectAlertNamesTheLinkedItem) {
    ModelRig rig;
    rig.model->openLink(ModelRig::link("Projects/Cut 3.mov"));
    ASSERT_EQ(rig.alert.shown.size(), 1u);
    const AlertRequest& request = rig.alert.shown.front();
    EXPECT_EQ(request.message, QStringLiteral("Connect to PELK-NAS-1?"));
    EXPECT_EQ(
        request.informativeText,
        QStringLiteral("This link points to Cut 3.mov. Connect to the NAS to reveal it. If you are away, "
                       "connect to Tailscale first."));
    EXPECT_EQ(request.buttons, (QStringList{QStringLiteral("Connect & Reveal"), QStringLiteral("Cancel")}));
    EXPECT_FALSE(rig.model->busy());
}

// The model is destroyed with a background job, a time-out and an open panel pending; none of the
// late results may reveal anything or write to the pasteboard.
TEST(AppModel, ModelGoneBeforeLateCallbacksIsHarmless) {
    ModelRig rig;
    rig.mount();
    rig.model->openLink(ModelRig::link("Projects/Cut 3.mov"));
    rig.model->chooseItem();
    rig.model.reset();
    rig.dispatch.finishBackground();
    rig.advance(20s);
    rig.panel.finish(rig.file("Projects/Cut 3.mov"));
    EXPECT_TRUE(rig.workspace.revealed.empty());
    EXPECT_TRUE(rig.pasteboard.calls.empty());
}

// An answer to an alert that outlives the model must not start a connection.
TEST(AppModel, ConnectAlertAnsweredAfterTheModelIsGone) {
    ModelRig rig;
    rig.model->openLink(ModelRig::link("Projects/Cut 3.mov"));
    rig.model.reset();
    rig.alert.answer(0);
    EXPECT_TRUE(rig.workspace.connected.empty());
}

}  // namespace
}  // namespace pelk::test
