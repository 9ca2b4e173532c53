#pragma once
// The volumes an all-volumes folder scan walks: the mounted file systems that can hold a user's
// files, without the kernel's virtual file systems, memory-backed ones and packed read-only
// images.

#include <QString>
#include <QStringList>

namespace MountedVolumes {

// Whether a file system of type `fileSystemType` mounted at `rootPath` can hold a user's files.
bool IsScannable(const QString& fileSystemType, const QString& rootPath);
// The root paths of the mounted volumes that are ready and scannable, in the system's mount order.
QStringList ScannableRoots();
// The kernel's own trees and the root paths of the mounted volumes that are not scannable: an
// all-volumes scan does not enter them when it meets them below a scannable volume (as "/dev"
// below "/").
QStringList UnscannableRoots();

}  // namespace MountedVolumes
