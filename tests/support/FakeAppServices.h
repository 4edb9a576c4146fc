#pragma once

#include "app/model/AppServices.h"
#include "core/link/NASIdentity.h"
#include "core/link/PelkLink.h"
#include "core/link/ShareMount.h"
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

#include <string>

namespace pelk::test {

// Every service AppModel reaches, as fakes, for tests of the views and the delegate that own or show a
// model; a share with two files in a temporary folder, mounted when the test says so.
struct FakeAppServices {
    FakeAppServices() {
        share.file("Projects/Cut 3.mov");
        share.file("Projects/Other.wav");
    }

    // The fakes, with a real login-item service in place of the fake one when given.
    AppServices services(LoginItemService* realLoginItems = nullptr) {
        return AppServices{scheduler,  dispatch,  mounts,
                           workspace,  alert,     panel,
                           pasteboard, clipboard, realLoginItems ? *realLoginItems : loginItems,
                           extension};
    }

    void mount() { mounts.list = {ShareMount(Url::fromFilePath(share.root(), true), source())}; }
    static std::string source() { return "//" + std::string(NASIdentity::host) + "/PELK-NAS-1"; }
    static Url link(const std::string& relativePath) { return PelkLink(relativePath).url(); }
    Url file(const std::string& relativePath) const { return Url::fromFilePath(share.path(relativePath)); }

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
};

}  // namespace pelk::test
