/*
 * Tests the widget-based alert and open-panel adapters against real Qt dialogs. Each test calls
 * present with a callback, finds the dialog it opened among the visible top-level widgets, and
 * drives it as a user would: a click, the Escape key, or selectFile followed by accept or reject.
 * It then checks what the callback received. Because present returns before any answer exists,
 * results are kept in optionals and read only after the event loop has run, through QTRY_ macros
 * or a zero-length qWait. The fixture fills a temporary share folder with a Projects folder and an
 * empty file so the panel has real entries to select.
 */
#include "app/platform/FileDialogOpenPanel.h"
#include "app/platform/MessageBoxAlert.h"

#include <gtest/gtest.h>
#include <QAccessible>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace pelk::test {
namespace {

// Returns the first visible top-level widget of type W, or nullptr. Hidden ones are skipped, so a
// dialog that was closed but not yet deleted is not taken for the one just opened.
template <class W>
W* openWidget() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<W*>(widget); found && found->isVisible()) return found;
    }
    return nullptr;
}

// The two labels are in this order, so answer 0 means "Connect & Reveal" and 1 means "Cancel". The
// ampersand in the first label is what the accessible-name check below depends on.
AlertRequest connectRequest() {
    return {QStringLiteral("Connect to PELK-NAS-1?"),
            QStringLiteral("This link points to Cut 3.mov."),
            {QStringLiteral("Connect & Reveal"), QStringLiteral("Cancel")}};
}

TEST(MessageBoxAlert, AnswersWithTheClickedButtonWithoutBlocking) {
    MessageBoxAlert alert;
    std::optional<int> answer;
    // The callback only stores the index, so answer stays empty until the box is actually
    // answered.
    alert.present(connectRequest(), [&](int button) { answer = button; });
    EXPECT_FALSE(answer);  // present returned while the box is still open

    QMessageBox* box = openWidget<QMessageBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("Connect to PELK-NAS-1?"));
    EXPECT_EQ(box->informativeText(), QStringLiteral("This link points to Cut 3.mov."));
    ASSERT_EQ(box->buttons().size(), 2);
    // As drawn: a lone "&" would have been taken for a shortcut mark and hidden.
    QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(box->defaultButton());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text(QAccessible::Name), QStringLiteral("Connect & Reveal"));
    // The accessible name above shows that the default button is the first label, so clicking it
    // must answer index 0.
    box->defaultButton()->click();
    // The answer is delivered through the event loop, so the test waits up to 2000 ms instead of
    // reading it straight after the click.
    QTRY_VERIFY_WITH_TIMEOUT(answer.has_value(), 2000);
    EXPECT_EQ(*answer, 0);
}

TEST(MessageBoxAlert, EscapeAnswersCancel) {
    MessageBoxAlert alert;
    std::optional<int> answer;
    alert.present(connectRequest(), [&](int button) { answer = button; });
    QMessageBox* box = openWidget<QMessageBox>();
    ASSERT_NE(box, nullptr);
    // Escape must resolve to the Cancel button, which is index 1 in the request's button list.
    QTest::keyClick(box, Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(answer.has_value(), 2000);
    EXPECT_EQ(*answer, 1);
}

// Each test gets a fresh temporary share and a fresh panel. The share is deleted when the fixture
// is destroyed.
class FileDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Creates Projects inside the temporary folder. Opening the file for writing creates it
        // empty, and it is closed when the QFile leaves scope.
        ASSERT_TRUE(QDir(share.path()).mkpath(QStringLiteral("Projects")));
        QFile file(share.filePath(QStringLiteral("Projects/Cut 3.mov")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Shows the panel at the share and answers it with `choose`; nullopt after a cancel.
    std::optional<std::optional<Url>> run(const std::function<void(QFileDialog&)>& choose) {
        // Fields are given by position: title, prompt, three flags, and the starting folder built
        // from the share path. The flags must let both a file and a folder be chosen, because the
        // tests below accept either one with this same request.
        OpenPanelRequest request{QStringLiteral("Choose an item on PELK-NAS-1"),
                                 QStringLiteral("Copy Pelk Link"),
                                 true,
                                 true,
                                 false,
                                 Url::fromFilePath(share.path().toStdString(), true)};
        // An empty outer optional means no answer arrived or no dialog opened. An empty inner
        // optional means the dialog was cancelled.
        std::optional<std::optional<Url>> result;
        panel.present(request, [&](std::optional<Url> chosen) { result = std::move(chosen); });
        QFileDialog* dialog = openWidget<QFileDialog>();
        // With no dialog this returns nullopt, so the callers' ASSERT_TRUE(result) fails.
        if (!dialog) return std::nullopt;
        EXPECT_EQ(dialog->windowTitle(), request.title);
        EXPECT_EQ(dialog->labelText(QFileDialog::Accept), request.prompt);
        // The panel must not be modal; present is expected to return while the panel stays open.
        EXPECT_FALSE(dialog->isModal());
        // Both sides are canonicalised, so a symlinked temporary path does not make the same
        // folder compare unequal.
        EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(share.path()).canonicalPath());
        choose(*dialog);
        // qWait(0) lets queued events run so the callback can fire before result is returned.
        QTest::qWait(0);
        return result;
    }

    QTemporaryDir share;
    FileDialogOpenPanel panel;
};

TEST_F(FileDialogTest, ChoosesAFile) {
    auto result = run([&](QFileDialog& dialog) {
        dialog.selectFile(share.filePath(QStringLiteral("Projects/Cut 3.mov")));
        static_cast<QDialog&>(dialog).accept();
    });
    ASSERT_TRUE(result && *result);
    EXPECT_EQ((*result)->filePath(), share.filePath(QStringLiteral("Projects/Cut 3.mov")).toStdString());
}

TEST_F(FileDialogTest, ChoosesAFolder) {
    auto result = run([&](QFileDialog& dialog) {
        dialog.selectFile(share.filePath(QStringLiteral("Projects")));
        static_cast<QDialog&>(dialog).accept();
    });
    ASSERT_TRUE(result && *result);
    // The folder result ends in a slash. The URL for a directory keeps a trailing separator in
    // filePath, unlike the file case above.
    EXPECT_EQ((*result)->filePath(), share.filePath(QStringLiteral("Projects/")).toStdString());
}

TEST_F(FileDialogTest, CancelAnswersNothing) {
    // Rejecting must still answer, but with an empty inner optional.
    auto result = run([](QFileDialog& dialog) { dialog.reject(); });
    ASSERT_TRUE(result);
    EXPECT_FALSE(*result);
}

// The iconik chooser asks with no prompt of its own: the accept button keeps Qt's label, before and
// after a selection, instead of showing blank.
TEST_F(FileDialogTest, WithoutAPromptTheAcceptButtonKeepsQtsLabel) {
    // Default-constructed, so prompt keeps its default and only title, canChooseDirectories and
    // directory are set.
    OpenPanelRequest request;
    request.title = QStringLiteral("Choose an indexed NAS file");
    request.canChooseDirectories = false;
    request.directory = Url::fromFilePath(share.path().toStdString(), true);
    panel.present(request, [](std::optional<Url>) {});
    QFileDialog* dialog = openWidget<QFileDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->labelText(QFileDialog::Accept).isEmpty());
    // Changing the selection can make the dialog recompute its accept label, so the label is
    // checked again after selecting.
    dialog->selectFile(share.filePath(QStringLiteral("Projects/Cut 3.mov")));
    EXPECT_FALSE(dialog->labelText(QFileDialog::Accept).isEmpty());
    // Rejecting and pumping events closes the dialog, so openWidget in later tests does not find
    // it still visible.
    dialog->reject();
    QTest::qWait(0);
}

}  // namespace
}  // namespace pelk::test
