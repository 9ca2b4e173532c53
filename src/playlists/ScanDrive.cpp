#include "ScanDrive.h"

#include "MountedVolumes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <utility>
#include <vector>

namespace {
// A folder's files and subfolders as the walk reports them: hidden and special entries left out,
// each list in ascending case-insensitive order of name (names equal but for case in a fixed order).
struct Entries {
    QStringList files, folders;
};

void sortByName(QStringList& names) {
    std::vector<std::pair<QString, QString>> keyed;  // folded name first, so sorting compares it first
    keyed.reserve(names.size());
    for (const QString& name : names)
        keyed.emplace_back(name.toCaseFolded(), name);
    std::sort(keyed.begin(), keyed.end());
    for (qsizetype n = 0; n < names.size(); ++n)
        names[n] = keyed[n].second;
}

// One listing of `dir` (a large folder is read once, not once for files and once for folders).
Entries listEntries(const QDir& dir, bool withFiles) {
    Entries entries;
    const QDir::Filters filters = QDir::Dirs | QDir::NoDotAndDotDot | (withFiles ? QDir::Files : QDir::Filters());
    for (const QFileInfo& entry : dir.entryInfoList(filters, QDir::Unsorted))
        (entry.isDir() ? entries.folders : entries.files) << entry.fileName();
    sortByName(entries.files);
    sortByName(entries.folders);
    return entries;
}

bool reportsFolders(int32_t mode) { return mode != 1 && mode != 4 && mode != 5; }
}  // namespace

ScanDrive::ScanDrive(QObject* parent) : QObject(parent) {}

void ScanDrive::Init() { initialized_ = true; }

void ScanDrive::SetScanPath(const QString& path) {
    if (!initialized_)
        return;
    const QFileInfo folder(path);
    const bool usable = !path.isEmpty() && folder.isAbsolute() && folder.isDir() && QDir(path).isReadable();
    scanPath_ = usable ? QDir::cleanPath(folder.absoluteFilePath()) : QString();
}

void ScanDrive::DoScan(int32_t NeedScan) {
    if (scanning_)
        return;
    scanning_ = true;
    scanMode_ = NeedScan;
    stopRequested_ = false;
    walked_.clear();
    if (!scanPath_.isEmpty()) {
        ScanFolder(scanPath_);
    } else {
        // Kernel trees and memory-backed mounts sit below "/" too: count them as walked already.
        for (const QString& skipped : MountedVolumes::UnscannableRoots())
            walked_.insert(QFileInfo(skipped).canonicalFilePath());
        for (const QString& root : MountedVolumes::ScannableRoots()) {
            if (stopRequested_)
                break;
            if (scanMode_ % 2 != 0)
                emit GetDrive(root);
            ScanFolder(root);
        }
    }
    walked_.clear();
    scanning_ = false;
}

void ScanDrive::ScanFolder(const QString& folder) {
    if (stopRequested_ || !firstVisit(folder))
        return;
    const QDir dir(folder);
    if (!dir.isReadable())  // cannot be listed: skipped with everything below it
        return;
    const Entries entries = listEntries(dir, scanMode_ >= 5);
    reportFiles(dir, entries.files);
    walkSubfolders(dir, entries.folders);
}

void ScanDrive::reportFiles(const QDir& dir, const QStringList& files) {
    const QString folderText = dir.absolutePath();
    for (const QString& name : files) {
        if (stopRequested_)
            return;
        emit GetFile(name, folderText);
        if (stopRequested_)
            return;
        QCoreApplication::processEvents();
    }
}

void ScanDrive::walkSubfolders(const QDir& dir, const QStringList& folders) {
    for (const QString& name : folders) {
        if (stopRequested_)
            return;
        const QString subfolder = dir.absoluteFilePath(name);
        if (walked_.contains(QFileInfo(subfolder).canonicalFilePath()))
            continue;  // reached again through a link: neither reported nor entered
        if (reportsFolders(scanMode_))
            emit GetFolder(subfolder);
        ScanFolder(subfolder);
        QCoreApplication::processEvents();
    }
}

// Marks `folder` as entered; false when it was entered before in this scan or no longer exists.
bool ScanDrive::firstVisit(const QString& folder) {
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty() || walked_.contains(canonical))
        return false;
    walked_.insert(canonical);
    return true;
}
