/*
 * Tests the Open at login switch and the refresh of AppModel against the fakes in ModelRig. A
 * table of LoginCase rows drives one parameterized test. Each row seeds the fake login items with
 * a prior status and a program folder, and may adjust the fake further. It then calls
 * setOpenAtLogin and checks the status text, the error flag, the register, unregister and settings
 * counts, and the two login flags. Separate tests check that refresh copies the platform state and
 * emits each change signal only when a value changes, that enableExtension only opens the
 * management screen, and that showIconik runs only an installed callback.
 */
#include "tests/app/model/ModelRig.h"

#include <gtest/gtest.h>
#include <QSignalSpy>

namespace pelk::test {
namespace {

// Expected as an error whenever the program folder is refused. Per the table,
// /home/user/Downloads, /tmp, /usr and /usr/bin/pelk are refused. /usr/bin and
// /home/user/.local/bin/ are accepted, so a parent or subfolder of an accepted folder does not
// count, while a trailing slash does not matter.
const QString installFirst =
    QStringLiteral("Install Pelk Link, open the installed copy, then turn on Open at login.");
const QString approve =
    QStringLiteral("Allow Pelk Link in Tweaks → Startup Applications to finish enabling startup.");
const QString enabled = QStringLiteral(
    "Pelk Link will start quietly when you sign in. Closing this window leaves it in the system tray.");
const QString off = QStringLiteral(
    "Open at login is off. Closing this window leaves Pelk Link in the system tray until you quit.");
const QString couldNot = QStringLiteral("Couldn’t change Open at login: ");

using S = LoginItemStatus;

// One row: on is the argument to setOpenAtLogin and before is the fake's status beforehand. The
// three ints are the call counts the fake must show afterwards, and the last two bools are the
// model's flags afterwards.
struct LoginCase {
    const char* name;
    bool on;
    S before;
    std::filesystem::path programFolder;
    std::function<void(FakeLoginItems&)> setup;
    QString status;
    bool isError;
    int registers;
    int unregisters;
    int settingsOpened;
    bool opensAtLogin;
    bool loginNeedsApproval;
};

// Lets gtest name a failing row by its name instead of dumping its bytes.
void PrintTo(const LoginCase& c, std::ostream* out) {
    *out << c.name;
}

const auto nothing = [](FakeLoginItems&) {};

// Refused rows make no register call, yet a prior enabled status still reports opensAtLogin. A
// pending approval opens the settings twice without registering. A register that leaves
// requiresApproval opens them once. Off always unregisters, even from a refused folder.
const LoginCase loginCases[] = {
    {"OnFromADownloadFolder", true, S::notRegistered, "/home/user/Downloads", nothing, installFirst, true, 0,
     0, 0, false, false},
    {"OnFromASubfolderOfAnAcceptedFolder", true, S::notRegistered, "/usr/bin/pelk", nothing, installFirst,
     true, 0, 0, 0, false, false},
    {"OnFromAParentOfAnAcceptedFolder", true, S::notRegistered, "/usr", nothing, installFirst, true, 0, 0, 0,
     false, false},
    {"OnFromOutsideKeepsAnExistingRegistration", true, S::enabled, "/tmp", nothing, installFirst, true, 0, 0,
     0, true, false},
    {"OnFromTheUsersBinFolder", true, S::notRegistered, "/home/user/.local/bin/", nothing, enabled, false, 1,
     0, 0, true, false},
    {"OnRegisters", true, S::notRegistered, "/usr/bin", nothing, enabled, false, 1, 0, 0, true, false},
    {"OnWhenNotFoundRegisters", true, S::notFound, "/usr/bin", nothing, enabled, false, 1, 0, 0, true, false},
    {"OnWhileApprovalIsPendingOpensSettingsTwice", true, S::requiresApproval, "/usr/bin", nothing, approve,
     false, 0, 0, 2, false, true},
    {"OnWhenAlreadyEnabledOnlyRefreshes", true, S::enabled, "/usr/bin", nothing, enabled, false, 0, 0, 0,
     true, false},
    {"OnRegisteredButSwitchedOffByTheDesktop", true, S::notRegistered, "/usr/bin",
     [](FakeLoginItems& items) { items.statusAfterRegister = S::requiresApproval; }, approve, false, 1, 0, 1,
     false, true},
    {"OnFails", true, S::notRegistered, "/usr/bin",
     [](FakeLoginItems& items) { items.registerFailure = "Permission denied"; },
     couldNot + QStringLiteral("Permission denied"), true, 1, 0, 0, false, false},
    {"OffUnregisters", false, S::enabled, "/usr/bin", nothing, off, false, 0, 1, 0, false, false},
    {"OffFromOutsideStillUnregisters", false, S::requiresApproval, "/home/user/Downloads", nothing, off,
     false, 0, 1, 0, false, false},
    {"OffWhenNeverRegisteredReportsTheError", false, S::notRegistered, "/usr/bin",
     [](FakeLoginItems& items) { items.unregisterFailure = "Pelk Link is not registered to open at login."; },
     couldNot + QStringLiteral("Pelk Link is not registered to open at login."), true, 0, 1, 0, false, false},
};

class SetOpenAtLogin : public ::testing::TestWithParam<LoginCase> {};

// Every row gets a fresh rig, so counts start at zero.
TEST_P(SetOpenAtLogin, ReportsTheOutcome) {
    const LoginCase& c = GetParam();
    ModelRig rig;
    rig.loginItems.current = c.before;
    rig.loginItems.folder = c.programFolder;
    // Runs after current and folder are set, so a row can add failures or a post-register status
    // on top of them.
    c.setup(rig.loginItems);
    rig.model->setOpenAtLogin(c.on);

    EXPECT_EQ(rig.model->status(), c.status);
    EXPECT_EQ(rig.model->isError(), c.isError);
    EXPECT_EQ(rig.loginItems.registers, c.registers);
    EXPECT_EQ(rig.loginItems.unregisters, c.unregisters);
    EXPECT_EQ(rig.loginItems.settingsOpened, c.settingsOpened);
    EXPECT_EQ(rig.model->opensAtLogin(), c.opensAtLogin);
    EXPECT_EQ(rig.model->loginNeedsApproval(), c.loginNeedsApproval);
    // Changing Open at login never brings up the window in any row.
    EXPECT_EQ(rig.windowShown, 0);
}

// Names the instances by row name; gtest accepts only letters, digits and underscores here, and
// each name must be unique.
INSTANTIATE_TEST_SUITE_P(Cases, SetOpenAtLogin, ::testing::ValuesIn(loginCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AppModelRefresh, MirrorsThePlatformAndNotifiesOnlyOnChange) {
    ModelRig rig;
    AppModel& model = *rig.model;
    QSignalSpy mounted(&model, &AppModel::mountedChanged);
    QSignalSpy extension(&model, &AppModel::extensionEnabledChanged);
    QSignalSpy login(&model, &AppModel::opensAtLoginChanged);
    QSignalSpy approval(&model, &AppModel::loginNeedsApprovalChanged);
    QSignalSpy status(&model, &AppModel::statusChanged);

    // The first refresh changes mounted, extension and approval from their false defaults.
    rig.mount();
    rig.extension.enabled = true;
    rig.loginItems.current = S::requiresApproval;
    model.refresh();
    EXPECT_TRUE(model.mounted());
    EXPECT_TRUE(model.extensionEnabled());
    EXPECT_FALSE(model.opensAtLogin());
    EXPECT_TRUE(model.loginNeedsApproval());

    // The second refresh switches login on and approval off. The third changes nothing, so the
    // counts below are mounted 1, extension 1, login 1 and approval 2 (on, then off). Status is 0
    // because refresh leaves the text alone.
    rig.loginItems.current = S::enabled;
    model.refresh();
    model.refresh();
    EXPECT_TRUE(model.opensAtLogin());
    EXPECT_FALSE(model.loginNeedsApproval());
    EXPECT_EQ(mounted.count(), 1);
    EXPECT_EQ(extension.count(), 1);
    EXPECT_EQ(login.count(), 1);
    EXPECT_EQ(approval.count(), 2);
    EXPECT_EQ(status.count(), 0);
    // Read through Qt properties, so this also checks that the values are exposed by those names.
    EXPECT_EQ(model.property("mounted").toBool(), true);
    EXPECT_EQ(model.property("status").toString(),
              QStringLiteral("Choose a NAS item to copy your first link."));
}

// Although the fake reports enabled, the model does not look at it until refresh, and the status
// text stays unchanged.
TEST(AppModelRefresh, EnableExtensionOnlyOpensTheManagementScreen) {
    ModelRig rig;
    rig.extension.enabled = true;
    rig.model->enableExtension();
    EXPECT_EQ(rig.extension.managementShown, 1);
    EXPECT_FALSE(rig.model->extensionEnabled());  // until the next refresh
    EXPECT_EQ(rig.model->status(), QStringLiteral("Choose a NAS item to copy your first link."));
}

// Calling before any callback is set must be a no-op, and after setting one it runs once per call.
TEST(AppModelRefresh, ShowIconikCallsTheInstalledCallback) {
    ModelRig rig;
    rig.model->showIconik();  // nothing installed: nothing happens
    int shown = 0;
    rig.model->setShowIconik([&] { ++shown; });
    rig.model->showIconik();
    EXPECT_EQ(shown, 1);
}

}  // namespace
}  // namespace pelk::test
