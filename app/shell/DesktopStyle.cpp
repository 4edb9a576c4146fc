/*
 * Picks Adwaita or Adwaita-Dark for a GNOME session when Qt offers that style and
 * QT_STYLE_OVERRIDE is unset, then sets it on the application unless it is already the current
 * style.
 */
#include "app/shell/DesktopStyle.h"

#include "app/shell/DesktopNames.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

namespace pelk {

QString DesktopStyle::choose(const QByteArray& currentDesktop, const QStringList& available, bool dark,
                             bool userChoseStyle) {
    if (userChoseStyle) return {};
    if (!DesktopNames::includesGnome(currentDesktop.toStdString())) return {};
    const QString wanted = dark ? QStringLiteral("Adwaita-Dark") : QStringLiteral("Adwaita");
    // The key is matched ignoring case, but the name returned keeps this spelling.
    return available.contains(wanted, Qt::CaseInsensitive) ? wanted : QString();
}

void DesktopStyle::apply(bool dark) {
    const QString style = choose(qgetenv("XDG_CURRENT_DESKTOP"), QStyleFactory::keys(), dark,
                                 qEnvironmentVariableIsSet("QT_STYLE_OVERRIDE"));
    // The comparison ignores case, so a style already in use under another spelling is not set
    // again.
    if (style.isEmpty() || QApplication::style()->name().compare(style, Qt::CaseInsensitive) == 0) return;
    QApplication::setStyle(style);
}

}  // namespace pelk
