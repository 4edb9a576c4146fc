/*
 * Manages the login item as an XDG autostart desktop entry named after the app id in the
 * configured autostart folder. registerItem writes the whole entry atomically and unregisterItem
 * deletes it. status reads the entry back and tells apart a missing file, an unreadable one, one
 * switched off in its main group, and an enabled one. All paths and the settings callback come
 * from Setup, which currentUser fills for the real user.
 */
#include "app/platform/XdgAutostartLoginItems.h"

#include "app/model/AppTexts.h"
#include "app/platform/StartupSettingsPage.h"

#include "pelk/BuildConfig.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

namespace pelk {
namespace {

// Quotes one argument of an Exec line: reserved characters force double quotes, inside which ", `, $
// and \ are escaped; then the key file's own escaping doubles every backslash and % becomes %%.
QString execArgument(const QString& argument) {
    // An empty argument, or one holding any of these characters, is wrapped whole in double
    // quotes.
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    bool quote = argument.isEmpty();
    for (QChar ch : argument) quote = quote || reserved.contains(ch);
    QString text;
    if (quote) {
        text += QLatin1Char('"');
        for (QChar ch : argument) {
            // Example: /opt/a$b holds "$", so it becomes "/opt/a\$b", and the key-file pass below
            // turns that into "/opt/a\\$b".
            if (ch == QLatin1Char('"') || ch == QLatin1Char('`') || ch == QLatin1Char('$') ||
                ch == QLatin1Char('\\'))
                text += QLatin1Char('\\');
            text += ch;
        }
        text += QLatin1Char('"');
    } else {
        text = argument;
    }
    // Runs after quoting so the backslashes added inside the quotes are doubled as well; a plain
    // /usr/bin/pelk passes through unchanged.
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    text.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return text;
}

std::filesystem::path toPath(const QString& path) {
    return std::filesystem::path(path.toStdString());
}

// Desktop-entry keys of the [Desktop Entry] group only; later groups (actions) do not switch it off.
bool switchedOff(const QString& text) {
    bool inMainGroup = false;
    for (QString line : text.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Every header switches the state, so lines under "[Desktop Action New]" are skipped
            // until "[Desktop Entry]" appears again.
            inMainGroup = line == QStringLiteral("[Desktop Entry]");
            continue;
        }
        if (!inMainGroup) continue;
        const auto equals = line.indexOf(QLatin1Char('='));
        if (equals < 0) continue;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        // Values must match exactly and case-sensitively: "Hidden=True" does not count as switched
        // off, and "# Hidden=true" yields the key "# Hidden".
        if (key == QStringLiteral("Hidden") && value == QStringLiteral("true")) return true;
        if (key == QStringLiteral("X-GNOME-Autostart-enabled") && value == QStringLiteral("false"))
            return true;
    }
    return false;
}

}  // namespace

XdgAutostartLoginItems::XdgAutostartLoginItems(Setup setup) : setup_(std::move(setup)) {}

XdgAutostartLoginItems::Setup XdgAutostartLoginItems::currentUser() {
    Setup setup;
    setup.autostartFolder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                            QStringLiteral("/autostart");
    setup.programPath = QCoreApplication::applicationFilePath();
    setup.acceptedFolders = {QString::fromUtf8(build::installPrefix) + QStringLiteral("/bin"),
                             QDir::homePath() + QStringLiteral("/.local/bin")};
    setup.openSettingsPage = openStartupSettings;
    return setup;
}

QString XdgAutostartLoginItems::entryPath() const {
    return setup_.autostartFolder + QLatin1Char('/') + QString::fromUtf8(build::appId) +
           QStringLiteral(".desktop");
}

QString XdgAutostartLoginItems::entryText(const QString& programPath) {
    // The command line stays exactly as users type it, so the login launch is marked through the
    // environment (`env` is in every base system); X-Pelk-Launch records the same for tools reading the
    // entry.
    return QStringLiteral(
               "[Desktop Entry]\n"
               "Type=Application\n"
               "Name=Pelk Link\n"
               "Comment=Links to items on PELK-NAS-1\n"
               "Exec=env PELK_LAUNCH=login ") +
           execArgument(programPath) +
           QStringLiteral(
               "\n"
               "Icon=") +
           QString::fromUtf8(build::appId) +
           QStringLiteral(
               "\n"
               "Terminal=false\n"
               "NoDisplay=true\n"
               "X-GNOME-Autostart-enabled=true\n"
               "X-Pelk-Launch=login\n");
}

LoginItemStatus XdgAutostartLoginItems::status() const {
    QFile entry(entryPath());
    // A missing file means not registered; a file that exists but cannot be opened is reported as
    // notFound.
    if (!entry.exists()) return LoginItemStatus::notRegistered;
    if (!entry.open(QIODevice::ReadOnly)) return LoginItemStatus::notFound;
    // An entry is a few hundred bytes; a huge file is not ours to parse.
    const QByteArray bytes = entry.read(64 * 1024);
    return switchedOff(QString::fromUtf8(bytes)) ? LoginItemStatus::requiresApproval
                                                 : LoginItemStatus::enabled;
}

std::optional<std::string> XdgAutostartLoginItems::registerItem() {
    if (!QDir().mkpath(setup_.autostartFolder)) {
        return texts::autostartFolderNotCreated(setup_.autostartFolder).toStdString();
    }
    QSaveFile file(entryPath());
    if (!file.open(QIODevice::WriteOnly)) return file.errorString().toStdString();
    file.write(entryText(setup_.programPath).toUtf8());
    // QSaveFile writes to a temporary file and commit moves it into place, so a failed write
    // leaves any earlier entry as it was.
    if (!file.commit()) return file.errorString().toStdString();
    return std::nullopt;
}

std::optional<std::string> XdgAutostartLoginItems::unregisterItem() {
    QFile entry(entryPath());
    // Unregistering when there is no entry returns an error text, not success.
    if (!entry.exists()) return texts::notRegisteredAtLogin.toStdString();
    if (!entry.remove()) return entry.errorString().toStdString();
    return std::nullopt;
}

void XdgAutostartLoginItems::openSettings() {
    if (setup_.openSettingsPage) setup_.openSettingsPage(setup_.autostartFolder);
}

std::filesystem::path XdgAutostartLoginItems::programFolder() const {
    return toPath(QFileInfo(setup_.programPath).absolutePath());
}

std::vector<std::filesystem::path> XdgAutostartLoginItems::acceptedFolders() const {
    std::vector<std::filesystem::path> folders;
    for (const QString& folder : setup_.acceptedFolders) {
        folders.push_back(toPath(folder));
        // The running program's path is already resolved; match a folder reached through a link too.
        const QString canonical = QFileInfo(folder).canonicalFilePath();
        // canonicalFilePath is empty for a folder that does not exist, so such a folder is listed
        // only as given; ~/.local/bin linked to /data/bin yields both paths.
        if (!canonical.isEmpty() && canonical != folder) folders.push_back(toPath(canonical));
    }
    return folders;
}

void XdgAutostartLoginItems::openStartupSettings(const QString& autostartFolder) {
    // One page serves the whole process, built with system() on first use, so requests from
    // separate callers still fold into one opening.
    static StartupSettingsPage page;
    page.open(autostartFolder);
}

}  // namespace pelk
