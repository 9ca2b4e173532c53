/*
 * Answers D-Bus clients on the two interfaces named in the Q_CLASSINFO entries. Qt finds the
 * properties, slots and signal through the meta-object, so their names and types are the protocol
 * itself and cannot be renamed freely. Answers that never change stand inline; neither class keeps
 * any player state, only a reference to the service.
 */
#pragma once
// The two MPRIS 2 interfaces of the service's object: the media player itself and its player.
// Both only forward to MprisService.

#include <QDBusAbstractAdaptor>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QStringList>
#include <QVariantMap>

class MprisService;

class MprisRootAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ CanQuit)
    Q_PROPERTY(bool CanRaise READ CanRaise)
    Q_PROPERTY(bool HasTrackList READ HasTrackList)
    Q_PROPERTY(QString Identity READ Identity)
    Q_PROPERTY(QString DesktopEntry READ DesktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ SupportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ SupportedMimeTypes)
public:
    explicit MprisRootAdaptor(MprisService& service);

    bool CanQuit() const { return true; }
    bool CanRaise() const { return true; }
    // False, as no track list interface is offered beside the two here.
    bool HasTrackList() const { return false; }
    QString Identity() const;
    QString DesktopEntry() const { return QStringLiteral("zarno"); }
    // Matches MprisService::OpenUri, which refuses whatever is not a local file.
    QStringList SupportedUriSchemes() const { return {QStringLiteral("file")}; }
    QStringList SupportedMimeTypes() const;

public slots:
    void Raise();
    void Quit();

private:
    // Not owned; the service has to outlive every call made through it.
    MprisService& service_;
};

// No property has a NOTIFY signal: MprisService::StateChanged builds PropertiesChanged itself. A
// new property whose changes clients should hear of must also go into
// MprisService::playerProperties.
class MprisPlayerAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ PlaybackStatus)
    Q_PROPERTY(double Rate READ Rate WRITE SetRate)
    Q_PROPERTY(QVariantMap Metadata READ Metadata)
    Q_PROPERTY(double Volume READ Volume WRITE SetVolume)
    Q_PROPERTY(qlonglong Position READ Position)
    Q_PROPERTY(double MinimumRate READ Rate)
    Q_PROPERTY(double MaximumRate READ Rate)
    Q_PROPERTY(bool CanGoNext READ CanGoNext)
    Q_PROPERTY(bool CanGoPrevious READ CanGoPrevious)
    Q_PROPERTY(bool CanPlay READ CanPlay)
    Q_PROPERTY(bool CanPause READ CanPause)
    Q_PROPERTY(bool CanSeek READ CanSeek)
    Q_PROPERTY(bool CanControl READ CanControl)
public:
    explicit MprisPlayerAdaptor(MprisService& service);

    QString PlaybackStatus() const;
    // Also read for MinimumRate and MaximumRate, so clients see the range 1.0 to 1.0.
    double Rate() const { return 1.0; }
    void SetRate(double) {}  // the player plays at one speed only
    QVariantMap Metadata() const;
    double Volume() const;
    void SetVolume(double volume);
    qlonglong Position() const;
    bool CanGoNext() const;
    bool CanGoPrevious() const;
    bool CanPlay() const;
    bool CanPause() const;
    bool CanSeek() const;
    // False would tell clients to treat the whole interface as read-only.
    bool CanControl() const { return true; }

public slots:
    void Next();
    void Previous();
    void Pause();
    void PlayPause();
    void Stop();
    void Play();
    void Seek(qlonglong Offset);
    void SetPosition(const QDBusObjectPath& TrackId, qlonglong Position);
    // The call's message comes last, so a refusal can be answered with an error of its own.
    void OpenUri(const QString& Uri, const QDBusMessage& call);

signals:
    // In microseconds. Position is left out of PropertiesChanged, so this is how clients learn of
    // a jump.
    void Seeked(qlonglong Position);

private:
    MprisService& service_;
};
