#pragma once

#include "app/model/AppModel.h"
#include "core/link/LinkError.h"
#include "core/link/NASIdentity.h"
#include "core/link/PelkLink.h"
#include "tests/support/FakeAlert.h"
#include "tests/support/FakeClipboardText.h"
#include "tests/support/FakeExtensionStatus.h"
#include "tests/support/FakeLoginItems.h"
#include "tests/support/FakeMountSource.h"
#include "tests/support/FakeOpenPanel.h"
#include "tests/support/FakeScheduler.h"
#include "tests/support/FakeWorkspace.h"
#include "tests/support/QueuedDispatch.h"
#include "tests/support/RecordingPasteboard.h"
#include "tests/support/TempTree.h"

#include <QString>
#include <memory>
#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace pelk::test {

// An AppModel on fakes: a share in a temporary folder, virtual time, and background work that returns
// only when the test says so.
struct ModelRig {
    ModelRig() {
        share.file("Projects/Cut 3.mov");
        share.file("Projects/Other.wav");
        model = std::make_unique<AppModel>(AppServices{scheduler, dispatch, mounts, workspace, alert, panel,
                                                       pasteboard, clipboard, loginItems, extension});
        model->setShowWindow([this] { ++windowShown; });
    }

    void mount() { mounts.list = {ShareMount(Url::fromFilePath(share.root(), true), source())}; }
    static std::string source() { return "//" + std::string(NASIdentity::host) + "/PELK-NAS-1"; }
    static Url link(const std::string& relativePath) { return PelkLink(relativePath).url(); }
    Url file(const std::string& relativePath) const { return Url::fromFilePath(share.path(relativePath)); }
    void advance(std::chrono::milliseconds by) { scheduler.advance(by); }

    TempTree share;
    FakeScheduler scheduler;
    QueuedDispatch dispatch;
    FakeMountSource mounts;
    FakeWorkspace workspace;
    FakeAlert alert;
    FakeOpenPanel panel;
    RecordingPasteboard pasteboard;
    FakeClipboardText clipboard;
    FakeLoginItems loginItems;
    FakeExtensionStatus extension;
    std::unique_ptr<AppModel> model;
    int windowShown = 0;
};

}  // namespace pelk::test
