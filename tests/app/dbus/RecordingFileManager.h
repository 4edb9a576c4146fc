#pragma once

#include <QObject>
#include <QStringList>

namespace pelk::test {

// A file manager on a private bus that records what it was asked to show.
class RecordingFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

  public:
    QStringList shown;

  public slots:
    void ShowItems(const QStringList& uris, const QString& startupId);
};

}  // namespace pelk::test
