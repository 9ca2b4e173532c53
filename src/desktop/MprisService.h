#pragma once
// The player on the session bus as an MPRIS 2 media player (org.mpris.MediaPlayer2.zarno), so the
// desktop's media keys, its sound menu and tools such as playerctl control it. Every command goes
// through the operations the keyboard and the remote use, so the window, the mini-player and the
// desktop never disagree.
//
// Nothing here polls: the window tells the service when a track starts and when playing, paused,
// stopped or the volume may have changed, and the service sends PropertiesChanged for what did.
// The position is read when asked for. Without a session bus the service stays unregistered and
// the player runs as before.

#include "TrackFacts.h"

#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <functional>

class MprisService : public QObject {
    Q_OBJECT
public:
    // The service's name on the bus; a second player on the same bus takes
    // "<name>.instance<pid>", the form media-player clients look for.
    static const QString BusName;
    // The object path of every MPRIS player.
    static const QString ObjectPath;

    // What the service asks of the window.
    struct Host {
        std::function<void(const QString&)> KeyClick;  // a command of the keyboard's vocabulary
        std::function<int()> ChannelState;              // PlaybackController::ChannelStateValue
        std::function<void()> Stop;                     // stop and rewind the loaded track
        std::function<double()> Position;               // seconds heard of the loaded track
        std::function<bool(double)> Seek;               // to a position in seconds; false when refused
        std::function<int()> VolumeLevel;               // 0 to 10000
        std::function<void(double)> SetVolume;          // 0 to 1, onto the volume knob
        std::function<bool()> CanGoPrevious;
        std::function<bool()> CanGoNext;
        std::function<TrackFacts()> Track;               // the loaded track
        std::function<void()> Raise;                     // the main window shown and active
        std::function<void()> Quit;                      // the program's own exit
        std::function<int(const QStringList&)> AddAndPlay;  // files added and the first played; how many gave nothing
    };

    explicit MprisService(Host host, QObject* parent = nullptr);
    ~MprisService() override;

    // Puts the service on the session bus; false when there is no bus or it refused the object.
    bool Register();
    // The name the service holds on the bus; empty when unregistered.
    QString RegisteredName() const { return name_; }

    // Another track was loaded: its facts are read once, then as StateChanged.
    void TrackChanged();
    // Playing, paused, stopped, the volume or the possible steps may have changed.
    void StateChanged();

    // org.mpris.MediaPlayer2.Player, called by its adaptor.
    void Next();
    void Previous();
    void Pause();
    void PlayPause();
    void Stop();
    void Play();
    void Seek(qlonglong offsetMicroseconds);
    void SetPosition(const QString& trackId, qlonglong positionMicroseconds);
    // Adds a local file and plays it; why it could not, else empty.
    QString OpenUri(const QString& uri);
    QString PlaybackStatus() const;
    QVariantMap Metadata() const { return metadata_; }
    double Volume() const;
    void SetVolume(double volume);
    qlonglong Position() const;
    bool CanGoNext() const;
    bool CanGoPrevious() const;
    bool CanPlay() const;
    bool CanPause() const;
    bool CanSeek() const;
    // org.mpris.MediaPlayer2.
    void Raise();
    void Quit();

signals:
    // The position jumped (a seek), in microseconds.
    void Seeked(qlonglong position);

private:
    QVariantMap playerProperties() const;
    void refreshMetadata();
    void announceSeek();
    // Playing or stalled: what the play step pauses.
    bool running() const;

    Host host_;
    QString name_;
    QString trackId_;           // object path of the loaded track; changes at every track start
    quint64 trackSerial_ = 0;
    double lengthSeconds_ = 0;
    QVariantMap metadata_;
    QVariantMap announced_;  // the Player properties as last sent
};
