/*
 * Each ShowItems call appends its URIs to shown; the startup id is ignored.
 */
#include "RecordingFileManager.h"

namespace pelk::test {

void RecordingFileManager::ShowItems(const QStringList& uris, const QString&) {
    shown += uris;
}

}  // namespace pelk::test
