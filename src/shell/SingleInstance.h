#pragma once
// Keeps the player to one running copy per program folder: the first copy holds an exclusive
// lock on a file in the Data folder for its whole life; a second copy cannot take it. The kernel
// drops the lock when the process ends, however it ends, so a crash never leaves a stale lock.

#include <QString>

class SingleInstance {
public:
    // Tries to take the lock in `dataFolder` (created when missing).
    explicit SingleInstance(const QString& dataFolder);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // False when another copy holds the lock. A folder where no lock file can be made counts
    // as no other copy running, so a read-only program folder still starts.
    bool IsFirst() const { return first_; }

private:
    int descriptor_ = -1;
    bool first_ = true;
};
