#pragma once

#include <QString>
#include <QStringList>

namespace pelk::test {

// The standard output of an X client run on `display` (this process's DISPLAY when empty).
QString x11Output(const QString& program, const QStringList& arguments, const QString& display = {});

// The display's window tree as `xwininfo -root -tree` lists it.
QString windowTree(const QString& display = {});

// The id of the application's window with exactly this title in a window tree, or empty. Only windows
// of class "pelklink" count: Qt also keeps class-less helper windows under the application's name.
QString applicationWindow(const QString& tree, const QString& title);

}  // namespace pelk::test
