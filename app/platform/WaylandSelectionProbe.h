#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pelk {

// This process's own view of the Wayland clipboard: the selections the compositor announces to it,
// kept on a private event queue so that reading them never runs Qt's event handling. Compositors
// announce the selection only to the client whose surface has keyboard focus, and they announce a
// selection a client set itself, so a write the compositor took shows up here and an ignored one does
// not.
class WaylandSelectionProbe {
  public:
    // Null unless the application runs on Wayland and its seat offers a clipboard.
    static std::unique_ptr<WaylandSelectionProbe> create();
    ~WaylandSelectionProbe();
    WaylandSelectionProbe(const WaylandSelectionProbe&) = delete;
    WaylandSelectionProbe& operator=(const WaylandSelectionProbe&) = delete;

    // Waits until the compositor has handled every request this process sent so far and answers how
    // many selections it has announced since the probe was created.
    std::uint64_t sync();
    // The MIME types of the last announced selection; empty when the clipboard was cleared.
    const std::vector<std::string>& types() const;

    struct State;

  private:
    explicit WaylandSelectionProbe(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace pelk
