#pragma once
// Walks a folder tree, or every scannable mounted volume (without entering the kernel's trees and
// the unscannable mounts below them), depth first on the calling thread and reports
// what it meets through signals: a folder's files in case-insensitive order of name first, then
// each subfolder, walked completely before the next one. Hidden entries (names starting with
// ".") and special files (sockets, pipes, devices, broken links) are left out. The walk runs
// the pending events after each file and each subfolder, so the window stays responsive and a
// StopScan from a click ends it at the next check.
//
// Links are followed, but a folder is entered at most once per scan (by its canonical path):
// a link back up the tree cannot make the walk endless, and a folder reached twice is not
// reported twice.

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>

class QDir;

class ScanDrive : public QObject {
    Q_OBJECT
public:
    explicit ScanDrive(QObject* parent = nullptr);

    // Makes the scanner ready; until then SetScanPath does nothing.
    void Init();
    // The folder to scan; empty means every mounted volume. A path that is not an absolute path
    // to a folder that can be listed leaves it empty. Does nothing before Init.
    void SetScanPath(const QString& path);
    // The folder to scan, cleaned (no trailing separator except at the root); empty for all volumes.
    QString ScanPath() const { return scanPath_; }
    // Runs a whole scan and returns when it has finished or was stopped. NeedScan selects what
    // is reported: odd, GetDrive (all-volumes scan only); not 1, 4 or 5, GetFolder; 5 or more,
    // GetFile. A call made while a scan runs (from one of its handlers) returns at once.
    void DoScan(int32_t NeedScan);
    // Asks the running scan to end; it reports nothing more. Without a scan it only sets the
    // flag, which the next DoScan clears.
    void StopScan() { stopRequested_ = true; }
    // The NeedScan of the current or last scan.
    int32_t ScanMode() const { return scanMode_; }
    // Whether a stop was asked since the last DoScan began.
    bool StopRequested() const { return stopRequested_; }
    // Whether a DoScan is running.
    bool Scanning() const { return scanning_; }

signals:
    // A volume's root path, before that volume is walked.
    void GetDrive(const QString& strDriveName);
    // The full path of a subfolder, before it is entered.
    void GetFolder(const QString& strFolderName);
    // A file's name and the folder holding it (no trailing separator except at the root).
    void GetFile(const QString& strFileName, const QString& strFilePath);

private:
    void ScanFolder(const QString& folder);
    void reportFiles(const QDir& dir, const QStringList& files);
    void walkSubfolders(const QDir& dir, const QStringList& folders);
    bool firstVisit(const QString& folder);

    QString scanPath_;
    int32_t scanMode_ = 0;
    bool stopRequested_ = false;
    bool initialized_ = false;
    bool scanning_ = false;
    QSet<QString> walked_;  // canonical paths of the folders entered by the running scan
};
