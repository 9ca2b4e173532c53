#pragma once
// A shared lock on a file for as long as this object lives. The audio engine holds one on every
// file it has open, so that ModAPI::IsFileLocked reports the file as in use, as it does for a file
// another process has locked.

#include <QString>

class FileShareLock {
public:
    // Opens `path` for reading and takes a shared lock on it; owns nothing when that fails.
    explicit FileShareLock(const QString& path);
    ~FileShareLock();
    FileShareLock(const FileShareLock&) = delete;
    FileShareLock& operator=(const FileShareLock&) = delete;

    // True when the lock is held.
    bool IsHeld() const { return descriptor_ >= 0; }

private:
    int descriptor_ = -1;
};
