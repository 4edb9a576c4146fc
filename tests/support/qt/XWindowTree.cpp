/*
 * Runs X client programs and reads the window tree to find this application's windows by title.
 * x11Output starts a program with DISPLAY replaced when a display is given, waits up to 20 seconds
 * and returns whatever it wrote to standard output. windowTree passes `xwininfo -root -tree`
 * through x11Output, and applicationWindow searches that text for a window id followed by the
 * quoted title and the "pelklink" class.
 */
#include "tests/support/qt/XWindowTree.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

namespace pelk::test {

QString x11Output(const QString& program, const QStringList& arguments, const QString& display) {
    QProcess process;
    if (!display.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display);
        process.setProcessEnvironment(environment);
    }
    process.start(program, arguments);
    // The exit status is not checked, so a missing or failing program shows up only as empty or
    // partial output.
    process.waitForFinished(20000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString windowTree(const QString& display) {
    return x11Output(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")}, display);
}

QString applicationWindow(const QString& tree, const QString& title) {
    // The title is escaped so that regex characters in it match literally. For example, the line
    // `0x3a00007 "Settings": ("pelklink" "pelklink")` yields "0x3a00007"; only the first match is
    // used.
    const auto match =
        QRegularExpression(
            QStringLiteral(R"((0x[0-9a-f]+) "%1": \("pelklink")").arg(QRegularExpression::escape(title)))
            .match(tree);
    return match.hasMatch() ? match.captured(1) : QString();
}

}  // namespace pelk::test
