#pragma once

#include <QDBusConnection>
#include <QDBusVariant>
#include <QObject>

#include <optional>

namespace pelk {

// The desktop's light or dark preference, as the desktop portal's Settings interface gives it
// (`color-scheme` of `org.freedesktop.appearance`), followed live. Without a portal, or when the user
// states no preference, it has no answer and the application palette decides.
class DesktopAppearance : public QObject {
    Q_OBJECT
  public:
    explicit DesktopAppearance(QDBusConnection bus, QObject* parent = nullptr);

    // True for dark, false for light; absent while no portal has answered with a preference.
    std::optional<bool> prefersDark() const { return prefersDark_; }

  signals:
    void changed();

  private slots:
    void settingChanged(const QString& group, const QString& key, const QDBusVariant& value);

  private:
    void apply(const QVariant& value);

    QDBusConnection bus_;
    std::optional<bool> prefersDark_;
};

}  // namespace pelk
