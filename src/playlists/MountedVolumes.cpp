/*
 * Sorts the mounted volumes that Qt reports into roots a scan starts from and roots it stays out
 * of. Both lists put a volume through the same test, IsScannable, and nothing is cached, so each
 * call sees the mounts as they are at that moment.
 */
#include "MountedVolumes.h"

#include <QStorageInfo>

namespace {
// Kernel interfaces, memory-backed and packed read-only (snap) file systems: no music there.
const QStringList PseudoTypes = {
    "proc", "sysfs", "devtmpfs", "devpts", "tmpfs", "ramfs", "cgroup", "cgroup2", "securityfs", "debugfs",
    "tracefs", "pstore", "bpf", "configfs", "fusectl", "mqueue", "hugetlbfs", "autofs", "binfmt_misc",
    "efivarfs", "nsfs", "rpc_pipefs", "selinuxfs", "squashfs"};
// Folders of the kernel's own trees, whatever is mounted there.
const QStringList SystemTrees = {"/proc", "/sys", "/dev"};

bool inSystemTree(const QString& rootPath) {
    // The added slash limits the match to whole folder names: "/dev/shm" lies in "/dev", but
    // "/development" does not.
    for (const QString& tree : SystemTrees)
        if (rootPath == tree || rootPath.startsWith(tree + '/'))
            return true;
    return false;
}
}  // namespace

bool MountedVolumes::IsScannable(const QString& fileSystemType, const QString& rootPath) {
    return !PseudoTypes.contains(fileSystemType) && !inSystemTree(rootPath);
}

QStringList MountedVolumes::ScannableRoots() {
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString type = QString::fromLatin1(volume.fileSystemType());
        if (volume.isValid() && volume.isReady() && IsScannable(type, volume.rootPath()))
            roots << volume.rootPath();
    }
    return roots;
}

QStringList MountedVolumes::UnscannableRoots() {
    QStringList roots = SystemTrees;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString type = QString::fromLatin1(volume.fileSystemType());
        // Readiness plays no part here, so a scannable volume that is not ready lands in neither
        // list. The contains test keeps "/dev", present from the start, from being added twice.
        if (!IsScannable(type, volume.rootPath()) && !roots.contains(volume.rootPath()))
            roots << volume.rootPath();
    }
    return roots;
}
