#pragma once
// Keeps the player to one running copy per program folder: the first copy holds an exclusive
// lock on the program folder itself for its whole life, which needs no file of its own and so
// holds whatever the permissions of the folder and its Data folder; a second copy cannot take
// it. Where the folder cannot be opened, a lock file in the user's runtime folder, named after
// the program folder, stands in. The kernel drops the lock when the process ends, however it
// ends, so a killed copy never keeps the next one from starting.

#include <QString>

class SingleInstance {
public:
    // Tries to take the lock for `programFolder`.
    explicit SingleInstance(const QString& programFolder);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // False when another copy holds the lock. When no lock can be had at all, the copy counts
    // as the first, so the player still starts.
    bool IsFirst() const { return first_; }

private:
    int descriptor_ = -1;
    bool first_ = true;
};
