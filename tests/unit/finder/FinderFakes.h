/*
 * Test doubles for the file manager side of the extension. FakeFinderController hands back
 * whatever selection a test stores and records each watched-folder update. RecordingOpener and
 * RecordingLogger keep every opened URL string and every error text in call order, so tests can
 * compare them whole.
 */
#pragma once

#include "finder/FinderController.h"
#include "finder/FinderLogger.h"
#include "finder/UrlOpener.h"

#include <optional>
#include <string>
#include <vector>

namespace pelk::test {

// The file manager's side: a selection the test sets and the watched folders the extension set.
class FakeFinderController final : public FinderController {
  public:
    std::optional<std::vector<Url>> selectedItemURLs() const override {
        ++selectionReads;
        return selection;
    }
    void setWatchedFolders(std::vector<Url> folders) override {
        watched = std::move(folders);
        ++watchedUpdates;
    }

    std::optional<std::vector<Url>> selection;
    std::vector<Url> watched;
    int watchedUpdates = 0;
    // Mutable so the const selectedItemURLs can still count its reads.
    mutable int selectionReads = 0;
};

class RecordingOpener final : public UrlOpener {
  public:
    void open(const Url& url) override { opened.push_back(url.string()); }

    std::vector<std::string> opened;
};

class RecordingLogger final : public FinderLogger {
  public:
    void error(std::string_view fixedText) override { entries.emplace_back(fixedText); }

    std::vector<std::string> entries;
};

}  // namespace pelk::test
