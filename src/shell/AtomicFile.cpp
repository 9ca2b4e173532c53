#include "AtomicFile.h"

#include <QFileInfo>
#include <QSaveFile>

namespace AtomicFile {
namespace {

// A file is read-only when this process may not write it or when its owner's write bit is
// clear. The second test matters for root, who may write any file: a user who marks a file
// read-only expects it to stay as it is, as the read-only mark does on other platforms. The
// folder being writable is not enough, since a rename would replace the file regardless.
bool isReadOnlyFile(const QString& path) {
    const QFileInfo info(path);
    return info.exists() && (!info.isWritable() || !info.permission(QFileDevice::WriteOwner));
}

}  // namespace

bool Replace(const QString& path, const QByteArray& content) {
    if (isReadOnlyFile(path)) return false;
    // QSaveFile writes a temporary file beside the target, copies the target's permissions to
    // it, syncs it to disk on commit and renames it over the target. Leaving without commit()
    // removes the temporary file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(content) != content.size()) return false;
    // The write only fills Qt's buffer; a full disk shows when the buffer goes to the file. Qt
    // 6.4's commit() renames the temporary file even when that failed, which would put a cut
    // file in place of the old one, so the buffer is flushed and checked first.
    if (!file.flush()) return false;
    return file.commit();
}

}  // namespace AtomicFile
