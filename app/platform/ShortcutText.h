#pragma once

#include <QString>

namespace pelk {

// Qt reads "&" in the text of a button, menu item or check box as the mark of a keyboard shortcut. A
// user text shows every character as written: each "&" is doubled.
inline QString literalText(QString text) {
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace pelk
