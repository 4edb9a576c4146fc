/*
 * Tests XdgAutostartLoginItems, which registers the program to start at login by writing a desktop
 * entry file into an autostart folder, and reads that file back to report status. Each test gets a
 * temporary config folder. setup builds the Setup from that folder's autostart subfolder, the
 * program path, the accepted program folders and a hook that records settings-page opens. The
 * tests cover writing and removing the entry, entries the desktop has switched off, quoting the
 * program path for the Exec key, failures, and deriving the folders from XDG_CONFIG_HOME.
 */
#include "app/platform/XdgAutostartLoginItems.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace pelk::test {
namespace {

class AutostartTest : public ::testing::Test {
  protected:
    // Setup fields are given by position: autostart folder, program path, accepted program
    // folders, and the settings-page hook.
    XdgAutostartLoginItems::Setup setup(const QString& program = QStringLiteral("/usr/bin/pelklink")) {
        return {config.filePath(QStringLiteral("autostart")),
                program,
                {QStringLiteral("/usr/bin"), QDir::homePath() + QStringLiteral("/.local/bin")},
                [this](const QString& folder) { settingsOpened.append(folder); }};
    }
    QString entryFile() const {
        // readEntry, writeEntry and the tests all use this one entry file path.
        return config.filePath(QStringLiteral("autostart/com.pelk.PelkLink.desktop"));
    }
    QString readEntry() const {
        QFile file(entryFile());
        // A missing file reads as an empty string.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    void writeEntry(const QString& text) {
        // The autostart folder may not exist yet, so it is created before writing.
        QDir().mkpath(config.filePath(QStringLiteral("autostart")));
        QFile file(entryFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }

    QTemporaryDir config;
    QStringList settingsOpened;
};

TEST_F(AutostartTest, RegisterWritesTheEntryAndUnregisterRemovesIt) {
    XdgAutostartLoginItems items(setup());
    EXPECT_EQ(items.status(), LoginItemStatus::notRegistered);

    // nullopt means success; a failure comes back as a message.
    EXPECT_EQ(items.registerItem(), std::nullopt);
    EXPECT_EQ(items.status(), LoginItemStatus::enabled);
    const QStringList lines = readEntry().split(QLatin1Char('\n'));
    EXPECT_EQ(lines.front(), QStringLiteral("[Desktop Entry]"));
    EXPECT_TRUE(lines.contains(QStringLiteral("Type=Application")));
    // Exec puts env PELK_LAUNCH=login in front of the program path, and the same marker is also
    // stored in its own key.
    EXPECT_TRUE(lines.contains(QStringLiteral("Exec=env PELK_LAUNCH=login /usr/bin/pelklink")));
    EXPECT_TRUE(lines.contains(QStringLiteral("X-Pelk-Launch=login")));

    EXPECT_EQ(items.unregisterItem(), std::nullopt);
    // Unregistering deletes the file rather than switching it off.
    EXPECT_FALSE(QFile::exists(entryFile()));
    EXPECT_EQ(items.status(), LoginItemStatus::notRegistered);
}

TEST_F(AutostartTest, UnregisteringWhatWasNeverRegisteredFails) {
    XdgAutostartLoginItems items(setup());
    auto failure = items.unregisterItem();
    ASSERT_TRUE(failure);
    // The exact text is checked, not just that some failure came back.
    EXPECT_EQ(*failure, "Pelk Link is not registered to open at login.");
}

TEST_F(AutostartTest, EntrySwitchedOffByTheDesktopWaitsForApproval) {
    struct Case {
        const char* entry;
        LoginItemStatus expected;
    };
    // Hidden=true or X-GNOME-Autostart-enabled=false in the Desktop Entry group means
    // requiresApproval, even with spaces around '=' or a CRLF ending. Keys in another group are
    // ignored, explicit enabling values count as enabled, and an empty file still counts as
    // enabled.
    const Case cases[] = {
        {"[Desktop Entry]\nExec=pelklink\nHidden=true\n", LoginItemStatus::requiresApproval},
        {"[Desktop Entry]\nExec=pelklink\nX-GNOME-Autostart-enabled=false\n",
         LoginItemStatus::requiresApproval},
        {"[Desktop Entry]\nExec=pelklink\nHidden = true\r\n", LoginItemStatus::requiresApproval},
        {"[Desktop Entry]\nExec=pelklink\nHidden=false\nX-GNOME-Autostart-enabled=true\n",
         LoginItemStatus::enabled},
        {"[Desktop Entry]\nExec=pelklink\n[Desktop Action quit]\nHidden=true\n", LoginItemStatus::enabled},
        {"", LoginItemStatus::enabled},
    };
    // One object serves every case, because status re-reads the file on each call.
    XdgAutostartLoginItems items(setup());
    for (const Case& c : cases) {
        writeEntry(QString::fromUtf8(c.entry));
        EXPECT_EQ(items.status(), c.expected) << c.entry;
    }
}

TEST_F(AutostartTest, RegisteringAgainReplacesASwitchedOffEntry) {
    // A switched-off entry left by an earlier registration must be overwritten, not kept.
    writeEntry(QStringLiteral("[Desktop Entry]\nExec=old\nHidden=true\n"));
    XdgAutostartLoginItems items(setup());
    EXPECT_EQ(items.registerItem(), std::nullopt);
    EXPECT_EQ(items.status(), LoginItemStatus::enabled);
    EXPECT_FALSE(readEntry().contains(QStringLiteral("Exec=old")));
}

TEST_F(AutostartTest, ProgramPathIsQuotedForTheExecKey) {
    struct Case {
        QString program;
        QString exec;
    };
    // A plain path stays bare, and a space puts the path in double quotes. A '%' is doubled to %%
    // without quoting. A '"' or '$' quotes the path and is escaped with a backslash, which is then
    // doubled again, giving \\" and \\$ in the file.
    const Case cases[] = {
        {QStringLiteral("/home/a/.local/bin/pelklink"),
         QStringLiteral("Exec=env PELK_LAUNCH=login /home/a/.local/bin/pelklink")},
        {QStringLiteral("/opt/Pelk Link/pelklink"),
         QStringLiteral("Exec=env PELK_LAUNCH=login \"/opt/Pelk Link/pelklink\"")},
        {QStringLiteral("/opt/100%/pelklink"),
         QStringLiteral("Exec=env PELK_LAUNCH=login /opt/100%%/pelklink")},
        {QStringLiteral("/opt/a\"b$c/pelklink"),
         QStringLiteral("Exec=env PELK_LAUNCH=login \"/opt/a\\\\\"b\\\\$c/pelklink\"")},
    };
    for (const Case& c : cases) {
        // entryText is static and writes no file, so the quoting can be checked without touching
        // the folder.
        const QStringList lines = XdgAutostartLoginItems::entryText(c.program).split(QLatin1Char('\n'));
        EXPECT_TRUE(lines.contains(c.exec)) << c.program.toStdString() << "\n"
                                            << lines.join(QLatin1Char('\n')).toStdString();
    }
}

TEST_F(AutostartTest, RegisterFailureIsDescribed) {
    QFile blocker(config.filePath(QStringLiteral("autostart")));
    // A plain file at the autostart path makes creating the folder fail, so registration cannot
    // write the entry.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));  // a file where the folder should be
    blocker.close();
    XdgAutostartLoginItems items(setup());
    auto failure = items.registerItem();
    ASSERT_TRUE(failure);
    EXPECT_FALSE(failure->empty());
    // A failed registration leaves the status at notRegistered.
    EXPECT_EQ(items.status(), LoginItemStatus::notRegistered);
}

TEST_F(AutostartTest, ProgramFolderAndSettingsPage) {
    XdgAutostartLoginItems items(setup(QStringLiteral("/usr/bin/pelklink")));
    // programFolder is the parent folder of the program path.
    EXPECT_EQ(items.programFolder(), std::filesystem::path("/usr/bin"));
    const auto accepted = items.acceptedFolders();
    EXPECT_NE(std::find(accepted.begin(), accepted.end(), std::filesystem::path("/usr/bin")), accepted.end());
    items.openSettings();
    // openSettings hands the autostart folder to the hook exactly once.
    EXPECT_EQ(settingsOpened, QStringList{config.filePath(QStringLiteral("autostart"))});
}

TEST_F(AutostartTest, CurrentUserFollowsXdgConfigHome) {
    // XDG_CONFIG_HOME is restored right after currentUser, before any assertion that could end the
    // test early, so later tests see the original value.
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    const auto current = XdgAutostartLoginItems::currentUser();
    qputenv("XDG_CONFIG_HOME", saved);
    EXPECT_EQ(current.autostartFolder, config.filePath(QStringLiteral("autostart")));
    // Exactly two accepted folders: first one ending in /bin, then ~/.local/bin.
    EXPECT_TRUE(current.acceptedFolders.size() == 2 &&
                current.acceptedFolders[1] == QDir::homePath() + QStringLiteral("/.local/bin"));
    EXPECT_TRUE(current.acceptedFolders[0].endsWith(QStringLiteral("/bin")));
}

}  // namespace
}  // namespace pelk::test
