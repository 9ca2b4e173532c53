#pragma once
// Files given to a second start of the player go to the copy already running, over the session
// bus: the running copy owns a name made from its instance folder (the folder its single-instance
// lock is held on), so a copy started from another program folder never receives them. The
// receiving copy adds the files to its shown playlist and plays the first.

#include <QObject>
#include <QStringList>

#include <functional>

class FileHandOver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.zarno.Zarno")
public:
    // Time the sending copy waits for the running one to take the files.
    static constexpr int ReplyTimeoutMs = 10000;
    // Time the sending copy waits for a copy that is still starting to put its name on the bus.
    static constexpr int StartWaitMs = 5000;

    // The receiving side: `addAndPlay` takes the paths.
    FileHandOver(const QString& instanceFolder, std::function<void(const QStringList&)> addAndPlay,
                 QObject* parent = nullptr);
    ~FileHandOver() override;
    // Takes the folder's name on the session bus; false without a bus.
    bool Register();

    // The sending side: hands `paths` (absolute) to the copy running for `instanceFolder`; false
    // when there is no bus or no such copy answers, also after waiting StartWaitMs for one.
    static bool Send(const QString& instanceFolder, const QStringList& paths);

public slots:
    // The paths a second start was given. The call is answered at once and the files are added
    // afterwards, so a long folder walk never makes the sender wait.
    void AddFiles(const QStringList& paths);

private:
    QString name_;
    bool registered_ = false;
    std::function<void(const QStringList&)> addAndPlay_;
};
