#pragma once
// Folders made immutable (chattr +i) while the object lives: nothing can be created, renamed or
// removed in them, by root neither, as on a read-only mount. Taking the mark needs root on a
// file system that has it; Held() tells whether it was taken.

#include <QProcess>
#include <QStringList>

class ImmutableFolders {
public:
    explicit ImmutableFolders(const QStringList& folders) : folders_(folders) {
        held_ = !folders_.isEmpty() && chattr(QStringLiteral("+i"));
    }
    ~ImmutableFolders() {
        if (held_)
            chattr(QStringLiteral("-i"));
    }
    ImmutableFolders(const ImmutableFolders&) = delete;
    ImmutableFolders& operator=(const ImmutableFolders&) = delete;

    bool Held() const { return held_; }

private:
    bool chattr(const QString& mark) const {
        QProcess tool;
        tool.start(QStringLiteral("chattr"), QStringList{mark} + folders_);
        return tool.waitForFinished() && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
    }

    QStringList folders_;
    bool held_ = false;
};
