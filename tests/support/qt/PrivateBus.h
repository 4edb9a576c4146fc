#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace pelk::test {

// A session bus of the test's own (dbus-daemon in a temporary folder): the user's real session is
// never touched. With a service folder, the bus starts programs for names it finds there.
class PrivateBus {
  public:
    explicit PrivateBus(const QString& serviceFolder = {});
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    bool isRunning() const { return !address_.isEmpty(); }
    QString address() const { return address_; }
    // A new connection of this process to the bus, closed when the bus goes away.
    QDBusConnection connect();

  private:
    QTemporaryDir folder_;
    QProcess daemon_;
    QString address_;
    QStringList connections_;
};

}  // namespace pelk::test
