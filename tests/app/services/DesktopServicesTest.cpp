/*
 * Tests three small desktop adapters. The Nautilus extension check looks for a module file in a
 * given folder and hands that folder to an injected URL opener. The clipboard reader takes the URL
 * out of a uri-list entry and the plain text separately. The Qt-backed scheduler runs repeating
 * and one-shot timers on the event loop, which the timer test waits on.
 */
#include "app/platform/NautilusExtensionStatus.h"
#include "app/platform/QtClipboardText.h"
#include "app/platform/QtScheduler.h"

#include <gtest/gtest.h>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace pelk::test {
namespace {

TEST(NautilusExtensionStatus, EnabledWhenTheModuleIsInTheExtensionFolder) {
    QTemporaryDir folder;
    QList<QUrl> opened;
    // The injected opener records the URL and reports success instead of launching anything.
    NautilusExtensionStatus status(folder.path(), [&](const QUrl& url) {
        opened.append(url);
        return true;
    });
    // Status is read from the folder on each call: false before the module file exists and true
    // right after it is created, on the same object.
    EXPECT_FALSE(status.isEnabled());
    QFile module(folder.filePath(QStringLiteral("libpelkfinder.so")));
    ASSERT_TRUE(module.open(QIODevice::WriteOnly));
    module.close();
    EXPECT_TRUE(status.isEnabled());

    status.showManagementInterface();
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(folder.path())});
}

// Needs pkg-config and the libnautilus-extension-4 package data on the test machine, and waits up
// to 10 s for pkg-config.
TEST(NautilusExtensionStatus, DefaultFolderIsTheOneGnomeFilesLoadsFrom) {
    QProcess pkgConfig;
    pkgConfig.start(QStringLiteral("pkg-config"),
                    {QStringLiteral("--variable=extensiondir"), QStringLiteral("libnautilus-extension-4")});
    ASSERT_TRUE(pkgConfig.waitForFinished(10000));
    const QString expected = QString::fromUtf8(pkgConfig.readAllStandardOutput()).trimmed();
    ASSERT_FALSE(expected.isEmpty());
    // defaultFolder is a byte string, so it is decoded as UTF-8 before being compared with the
    // pkg-config output.
    EXPECT_EQ(QString::fromUtf8(NautilusExtensionStatus::defaultFolder), expected);
}

TEST(QtClipboardText, ReadsTheUriListAsWrittenAndThePlainText) {
    const QString link = QStringLiteral("pelklink://nas?v=1&server=pelk-nas&share=PELK-NAS-1&path=a%20b");
    auto* data = new QMimeData;
    // The uri-list has a '#' comment line and CRLF endings. The expected urlString is the link
    // line alone, with its %20 and '&' kept as written.
    data->setData(QStringLiteral("text/uri-list"), ("# comment\r\n" + link + "\r\n").toUtf8());
    data->setText(QStringLiteral("plain"));
    // The clipboard takes ownership of data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);

    QtClipboardText clipboard;
    EXPECT_EQ(clipboard.urlString(), link);
    EXPECT_EQ(clipboard.plainString(), QStringLiteral("plain"));

    // After clearing, both readers return nullopt rather than an empty string.
    QGuiApplication::clipboard()->clear();
    EXPECT_EQ(clipboard.urlString(), std::nullopt);
    EXPECT_EQ(clipboard.plainString(), std::nullopt);
}

TEST(QtScheduler, ATickMayStopItsOwnTimer) {
    QtScheduler scheduler;
    int ticks = 0;
    std::unique_ptr<RepeatingTimer> timer;
    timer = scheduler.repeat(std::chrono::milliseconds(1), [&] {
        // Resetting the unique_ptr destroys the timer from inside its own tick, which the
        // scheduler must tolerate.
        if (++ticks == 3) timer.reset();
    });
    QTRY_COMPARE_WITH_TIMEOUT(ticks, 3, 2000);
    // Another 20 ms, about twenty more intervals, shows that no further tick arrives after the
    // timer was destroyed.
    QTest::qWait(20);
    EXPECT_EQ(ticks, 3);

    bool called = false;
    const auto start = scheduler.now();
    scheduler.after(std::chrono::milliseconds(5), [&] { called = true; });
    EXPECT_FALSE(called);
    QTRY_VERIFY_WITH_TIMEOUT(called, 2000);
    // The one-shot must not fire before 5 ms have passed by the scheduler's own clock.
    EXPECT_GE(scheduler.now() - start, std::chrono::milliseconds(5));
}

}  // namespace
}  // namespace pelk::test
