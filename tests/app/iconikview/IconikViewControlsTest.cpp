/*
 * Drives the iconik window's controls over a real model, with the rig's fake service and desktop
 * fakes, and checks both the widgets and the model they bind to. Each test opens the window in a
 * chosen sign-in and mapping state through open(). It then acts by clicking, typing or calling the
 * model, waits with settle() or processEvents() for asynchronous work and repaints, and compares
 * texts, visibility and the requests the service recorded. The last two tests check the light page
 * on a dark desktop palette and save pictures of the main states into the build's screenshots
 * folder.
 */
#include "IconikViewRig.h"
#include "app/model/AppTexts.h"
#include "app/shell/ContentTheme.h"
#include "app/shell/SymbolView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace pelk::test {
namespace {

class IconikViewControls : public IconikViewRig {};

// The share flow end to end: the offered choices, edits reaching the model, exactly one POST
// carrying them, then the copied-link view replacing the options.
TEST_F(IconikViewControls, ShareOptionsReachTheOneShareRequestAndTheCopiedLink) {
    open(true, true);
    shareOptions();
    ASSERT_FALSE(HasFatalFailure());
    auto* expiry = find<QComboBox>("expiry");
    QStringList offered;
    for (int i = 0; i < expiry->count(); ++i) offered << expiry->itemText(i);
    EXPECT_EQ(offered, QStringList({"1 day", "3 days", "7 days", "14 days", "30 days"}));
    EXPECT_EQ(expiry->currentText(), QStringLiteral("7 days"));
    EXPECT_EQ(find<QLineEdit>("sharePassword")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(find<QLineEdit>("sharePassword")->placeholderText(), QStringLiteral("Optional share password"));
    EXPECT_EQ(find<QLineEdit>("selectedName")->text(), QStringLiteral("clip.mov"));
    EXPECT_EQ(find<QPushButton>("createShare")->text(), QStringLiteral("Create && Copy Link"));

    // Emitted as a user's pick would be; index 3 of the list checked above is "14 days", so the
    // model must then report 14.
    emit expiry->activated(3);
    // The proxy box turns proxyDownload on, while originalDownload is expected to stay off.
    find<QCheckBox>("proxyDownload")->click();
    QTest::keyClicks(find<QLineEdit>("sharePassword"), QStringLiteral("s3cret"));
    EXPECT_EQ(model_->days(), 14);
    EXPECT_TRUE(model_->proxyDownload());
    EXPECT_FALSE(model_->originalDownload());
    EXPECT_EQ(model_->password(), QStringLiteral("s3cret"));

    // The answer is queued before the click so the POST finds it; settle() then waits until the
    // model is no longer busy.
    fake_.answer("POST", sharePath(assetA), FakeAnswer::json(201, R"({"url":"https://share.example/s/1"})"));
    find<QPushButton>("createShare")->click();
    settle();
    const auto posts = fake_.requestsTo(sharePath(assetA));
    // On a wrong count the model's status line is printed, which usually says why the request did
    // not go out.
    ASSERT_EQ(posts.size(), 1u) << model_->status().toStdString();
    // The JSON body mirrors the choices made above: proxy download on, original download off and
    // the typed password.
    const auto body = nlohmann::json::parse(posts.front().body.toStdString());
    EXPECT_EQ(body["allow_download_proxy"], true);
    EXPECT_EQ(body["allow_download"], false);
    EXPECT_EQ(body["password"], "s3cret");

    // The link, whole and selectable, with the button that copies it again.
    QApplication::processEvents();
    EXPECT_TRUE(shown("copiedLink"));
    EXPECT_FALSE(shown("shareOptions"));
    EXPECT_EQ(find<QLineEdit>("copiedURL")->text(), QStringLiteral("https://share.example/s/1"));
    EXPECT_TRUE(find<QLineEdit>("copiedURL")->isReadOnly());
    // Pasteboard calls grow on copyAgain while the share path still has one request, so copying
    // again rewrites the link without creating another share.
    const auto writes = pasteboard_.calls.size();
    find<QPushButton>("copyAgain")->click();
    EXPECT_GT(pasteboard_.calls.size(), writes);
    EXPECT_EQ(fake_.requestsTo(sharePath(assetA)).size(), 1u);
}

// The mapping section starts open; its disclosure hides and shows the sample fields, which are
// bound both ways to the model.
TEST_F(IconikViewControls, MappingSectionStartsOpenAndBindsTheSampleFields) {
    open(true, true);
    auto* view = window_->view();
    EXPECT_TRUE(view->showMapping());
    EXPECT_TRUE(shown("sampleAsset"));
    find<QToolButton>("mappingDisclosure")->click();
    EXPECT_FALSE(view->showMapping());
    EXPECT_FALSE(shown("sampleAsset"));
    // Reopened so the sample fields below are visible and can be typed into.
    find<QToolButton>("mappingDisclosure")->click();

    auto* asset = find<QLineEdit>("sampleAsset");
    EXPECT_EQ(asset->placeholderText(), QStringLiteral("iconik asset URL"));
    EXPECT_EQ(find<QLineEdit>("samplePath")->placeholderText(),
              QStringLiteral("Path relative to PELK-NAS-1"));
    EXPECT_EQ(asset->text(), model_->sampleAsset());
    // clear() then keyClicks shows a typed edit reaching sampleAsset; setSamplePath then shows the
    // model-to-field direction.
    asset->clear();
    QTest::keyClicks(asset, QStringLiteral("http://elsewhere/asset/x"));
    EXPECT_EQ(model_->sampleAsset(), QStringLiteral("http://elsewhere/asset/x"));
    model_->setSamplePath(QStringLiteral("Projects/a.mov"));
    EXPECT_EQ(find<QLineEdit>("samplePath")->text(), QStringLiteral("Projects/a.mov"));

    // A refused sample is an error on the status line, and no request is made.
    const auto before = fake_.requests().size();
    find<QPushButton>("verifyMapping")->click();
    // Lets the status label and symbol catch up with the model before they are read.
    QApplication::processEvents();
    EXPECT_EQ(find<QLabel>("iconikStatus")->text(), model_->status());
    EXPECT_TRUE(model_->isError());
    EXPECT_EQ(find<SymbolView>("statusSymbol")->symbol(), "exclamationmark.circle");
    EXPECT_EQ(fake_.requests().size(), before);

    // The storage label names storage1 from the mapping open(true, true) stored; the diagnostics
    // disclosure stays hidden here, unlike after the verification in the next test.
    EXPECT_TRUE(shown("mappingStorage"));
    EXPECT_EQ(find<QLabel>("mappingStorage")->text(), QString::fromStdString("Storage: " + storage1));
    EXPECT_FALSE(shown("diagnosticsDisclosure"));
}

// Signed in but unmapped: two file records of the asset at the same path on two storages make
// verification offer one "useStorage" button per storage, each naming its storage and the
// /media/PELK-NAS-1 root built by fileOf.
TEST_F(IconikViewControls, StorageButtonsNameStorageAndPrefixAndDiagnosticsOpenOnRequest) {
    open(true, false);
    fake_.answer("GET", assetPath(assetA),
                 FakeAnswer::json(200, R"({"id":"0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0"})"));
    fake_.answer("GET", filesPath(assetA),
                 FakeAnswer::json(
                     200, pageOf({fileOf(assetA, storage1, clipPath), fileOf(assetA, storage2, clipPath)})));
    model_->setSampleAsset(QString::fromStdString("https://app.iconik.io/asset/" + assetA));
    model_->setSamplePath(QString::fromStdString(clipPath));
    model_->verifyMapping();
    settle();
    QApplication::processEvents();
    // The buttons share one object name, so findChildren gathers all of them; the expected order
    // is storage1 then storage2, as in the files page.
    QStringList labels;
    for (auto* button : window_->findChildren<QPushButton*>(QStringLiteral("useStorage")))
        labels << button->text();
    EXPECT_EQ(labels,
              QStringList({QString::fromStdString("Use storage " + storage1 + " · /media/PELK-NAS-1"),
                           QString::fromStdString("Use storage " + storage2 + " · /media/PELK-NAS-1")}));
    // Diagnostics appear after the verification but start folded; one click shows mappingDetails,
    // whose text is the model's.
    EXPECT_TRUE(shown("diagnosticsDisclosure"));
    EXPECT_FALSE(shown("mappingDetails"));
    find<QToolButton>("diagnosticsDisclosure")->click();
    EXPECT_TRUE(shown("mappingDetails"));
    EXPECT_EQ(find<QLabel>("mappingDetails")->text(), model_->mappingDetails());
}

TEST_F(IconikViewControls, EachShowingReadsTheSignInAgain) {
    open(false, false);
    // Reads are counted after open() so the wait below only passes on a read caused by the second
    // show.
    const int reads = store_.reads;
    window_->close();
    window_->show();
    EXPECT_TRUE(spinUntil([this, reads] { return store_.reads > reads; }));
    EXPECT_EQ(find<QLabel>("iconikTitle")->text(), QStringLiteral("Pelk Link + iconik"));
    EXPECT_EQ(find<QLabel>("iconikTagline")->text(), QStringLiteral("From Files to your media library."));
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Pelk Link + iconik"));
}

// The rig's browser never answers, so the sign-in stays running until Cancel; afterwards the
// status line, the info symbol and a usable sign-in button all show it ended.
TEST_F(IconikViewControls, CancelEndsTheSignInAndTheLineSaysSo) {
    open(false, false);
    find<QPushButton>("signInOut")->click();
    // Waits for the browser to be opened once, so the cancel below ends a sign-in that has truly
    // started.
    ASSERT_TRUE(spinUntil([this] { return browserOpened_ == 1; }));
    QApplication::processEvents();
    ASSERT_TRUE(shown("cancel"));
    EXPECT_EQ(find<QLabel>("iconikStatus")->text(), QStringLiteral("Finish signing in in your browser…"));
    find<QPushButton>("cancel")->click();
    QApplication::processEvents();
    EXPECT_FALSE(model_->busy());
    EXPECT_EQ(find<QLabel>("iconikStatus")->text(), QStringLiteral("Cancelled."));
    EXPECT_FALSE(shown("cancel"));
    EXPECT_FALSE(shown("progress"));
    EXPECT_EQ(find<SymbolView>("statusSymbol")->symbol(), "info.circle");
    EXPECT_TRUE(usable("signInOut"));
}

// The app-wide palette is set dark before open() and put back right after the grab, so later tests
// start from the desktop palette again.
TEST_F(IconikViewControls, StaysLightOnADarkDesktop) {
    const QPalette desktop = QApplication::palette();
    QApplication::setPalette(ContentTheme::make(true).palette());
    open(false, false);
    QApplication::processEvents();
    const QImage image = window_->grab().toImage();
    QApplication::setPalette(desktop);
    // Pixel (3, 3) sits in the page's corner and must be the light theme's snow; the label text
    // must be dark (lightness under 128) and the field base light (over 200).
    EXPECT_EQ(image.pixelColor(3, 3).rgb(), ContentTheme::make(false).snow.rgb());
    const QColor text = find<QLabel>("account")->palette().color(QPalette::WindowText);
    EXPECT_LT(text.lightness(), 128) << "dark text on the light page";
    EXPECT_GT(find<QLineEdit>("sampleAsset")->palette().color(QPalette::Base).lightness(), 200);
}

// Pictures of the iconik window for a person to look at, in the build folder's screenshots/.
QString screenshotFolder() {
    // The folder comes from the PELK_BINARY_DIR macro by string-literal joining; mkpath creates it
    // when missing and the absolute path is returned.
    const QString folder = QStringLiteral(PELK_BINARY_DIR "/../screenshots");
    QDir().mkpath(folder);
    return QDir(folder).absolutePath();
}

// Every saved state must keep the signed-out window's size, and each save also checks the light
// corner pixel.
TEST_F(IconikViewControls, MainStatesAreSavedAtOneSteadySize) {
    open(false, false);
    const QSize steady = window_->size();
    const auto save = [this, &steady](const char* file) {
        QApplication::processEvents();
        EXPECT_EQ(window_->size(), steady) << file;
        const QImage image = window_->grab().toImage();
        ASSERT_TRUE(image.save(screenshotFolder() + QLatin1Char('/') + QLatin1String(file))) << file;
        // Light whatever the desktop: the page's corner is snow.
        EXPECT_EQ(image.pixelColor(3, 3).rgb(), ContentTheme::make(false).snow.rgb()) << file;
    };
    save("iconik-signed-out.png");

    // A sign-in is started and shown while the browser is open, then cancelled so the model is
    // idle again.
    model_->signIn();
    ASSERT_TRUE(spinUntil([this] { return browserOpened_ == 1; }));
    save("iconik-signing-in.png");
    model_->cancel();

    store_.stored = IconikTokens{"A1", "R1", IconikTokens::Clock::now() + 1h};
    // The window goes before the model it was built over; open(true, true) then builds both again
    // and reads the stored tokens.
    window_.reset();
    model_.reset();
    open(true, true);
    shareOptions();
    ASSERT_FALSE(HasFatalFailure());
    // The mapping section is folded for this picture.
    window_->view()->setShowMapping(false);
    save("iconik-share-options.png");

    fake_.answer("POST", sharePath(assetA), FakeAnswer::json(201, R"({"url":"https://share.example/s/1"})"));
    model_->createShare();
    settle();
    save("iconik-link-copied.png");

    // A 500 on the storage listing makes the open action end in an error, which is then pictured.
    fake_.answer("GET", storagePath(storage1), FakeAnswer::json(500, "{}"));
    model_->run(IconikAction(IconikAction::Kind::open, clipPath));
    settle();
    ASSERT_TRUE(model_->isError());
    save("iconik-error.png");
}

}  // namespace
}  // namespace pelk::test
