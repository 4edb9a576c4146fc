#pragma once

#include <QDBusConnection>
#include <QRect>
#include <QString>

#include <optional>
#include <vector>

namespace pelk::test {

// One control of an application as the accessibility bus shows it.
struct Accessible {
    QString service;
    QString path;
    quint32 role = 0;
    QString name;
    QRect extents;  // on the screen
    bool enabled = false;
    bool checked = false;
};

// Reads the windows of the desktop's applications the way a screen reader does: over AT-SPI, on the
// accessibility bus the session's org.a11y.Bus hands out. It only looks: the journey finds a control's
// place and state here and presses it through the X server, as a user does.
class ScreenReader {
  public:
    // AT-SPI roles the journey looks for.
    static constexpr quint32 checkBox = 7;
    static constexpr quint32 comboBox = 11;
    static constexpr quint32 frame = 23;
    static constexpr quint32 menuItem = 32;
    static constexpr quint32 passwordText = 40;
    static constexpr quint32 pushButton = 43;
    static constexpr quint32 text = 61;

    explicit ScreenReader(const QString& accessibilityBusAddress);
    ~ScreenReader();
    ScreenReader(const ScreenReader&) = delete;
    ScreenReader& operator=(const ScreenReader&) = delete;

    bool isConnected() const { return bus_.isConnected(); }

    // Every control now showing in a top-level window with this title, depth first, the window
    // itself first; empty when no application shows such a window.
    std::vector<Accessible> showing(const QString& windowTitle) const;
    // The first showing control of the role whose name is `name` (any name when empty).
    std::optional<Accessible> find(const QString& windowTitle, quint32 role, const QString& name = {}) const;
    // A text field's whole text.
    QString textOf(const Accessible& control) const;

  private:
    QString busName_;
    QDBusConnection bus_;
};

}  // namespace pelk::test
