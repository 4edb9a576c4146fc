#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

namespace pelk::test {

// The built application (PELK_BINARY_DIR/pelklink) run as a child process on a given bus, without a
// display, and without the launch marker unless a test sets one.
QProcessEnvironment appEnvironment(const QString& busAddress);
QString appProgram();

// Waits for the process to end while this process's event loop keeps running (so that an
// ApplicationService here can answer it).
bool waitForExit(QProcess& process, int milliseconds);
// Waits until the bus name has an owner, with the event loop running.
bool waitForOwner(const QString& busAddress, const QString& name, int milliseconds);
// The process id of the name's owner on that bus, or 0.
qint64 ownerProcessId(const QString& busAddress, const QString& name);
// The unique connection name of the name's owner, or empty.
QString ownerConnection(const QString& busAddress, const QString& name);

}  // namespace pelk::test
