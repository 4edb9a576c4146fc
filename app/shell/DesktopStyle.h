#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace pelk {

// GNOME's own look for the widgets: the Adwaita style for Qt, light or dark as the desktop prefers,
// where it is installed and the user has not chosen a style of their own.
class DesktopStyle {
  public:
    // The style to set, or empty to keep Qt's choice.
    static QString choose(const QByteArray& currentDesktop, const QStringList& available, bool dark,
                          bool userChoseStyle);
    // Sets the style for this desktop and process.
    static void apply(bool dark);
};

}  // namespace pelk
