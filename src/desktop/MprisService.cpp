/*
 * Translates between MPRIS and the Host callbacks: commands become key clicks or direct calls, and
 * the player's seconds and volume steps become microseconds and a 0 to 1 scale. Metadata, track id
 * and length are cached by refreshMetadata when TrackChanged is called, while playback state,
 * volume and position are asked of the host each time. StateChanged compares the present
 * properties with announced_ and sends the difference. It does nothing until Register has obtained
 * a bus name, and name_ is what marks the service as registered.
 */
#include "MprisService.h"

#include "ArtCache.h"
#include "BusPresence.h"
#include "MprisAdaptors.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QFileInfo>
#include <QUrl>

#include <cmath>

namespace {
// PlaybackController::ChannelStateValue, which this layer does not see.
enum { Stalled = 0, Playing = 1, Paused = 2 };
const QString PlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
// The path MPRIS reserves for "no current track"; it serves as the track id until a track is
// loaded.
const QString NoTrack = QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack");
constexpr double MicrosecondsPerSecond = 1e6;

// Rounds to the nearest microsecond, so a product just under a whole number does not lose one:
// 3.25 s gives 3250000.
qlonglong microseconds(double seconds) { return qlonglong(std::llround(seconds * MicrosecondsPerSecond)); }
}  // namespace

const QString MprisService::BusName = QStringLiteral("org.mpris.MediaPlayer2.zarno");
const QString MprisService::ObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");

MprisService::MprisService(Host host, QObject* parent) : QObject(parent), host_(std::move(host)), trackId_(NoTrack) {
    // Both adaptors are made here, so they are in place before Register can export the object.
    new MprisRootAdaptor(*this);
    new MprisPlayerAdaptor(*this);
}

MprisService::~MprisService() {
    // Without a name there is nothing to withdraw, and the session bus is not touched.
    if (name_.isEmpty())
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterObject(ObjectPath);
    bus.unregisterService(name_);
}

bool MprisService::Register() {
    if (!SessionBusAdvertised())
        return false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The object goes up before the name is requested, so a client that reacts to the name finds
    // it there. If both names fail, it is taken down again below.
    if (!bus.isConnected() || !bus.registerObject(ObjectPath, this))
        return false;
    // The plain name when it is free, else one of this process: never queued behind another player.
    const QString ownName = BusName + QStringLiteral(".instance") + QString::number(QCoreApplication::applicationPid());
    for (const QString& name : {BusName, ownName}) {
        // DontQueueService makes a taken name fail at once, which moves the loop on to the name
        // with the process id, such as ".instance4711".
        if (bus.interface()->registerService(name, QDBusConnectionInterface::DontQueueService).value() ==
            QDBusConnectionInterface::ServiceRegistered) {
            name_ = name;
            // The baseline for StateChanged: the first signal then carries only what changed after
            // registration.
            announced_ = playerProperties();
            return true;
        }
    }
    bus.unregisterObject(ObjectPath);
    return false;
}

void MprisService::TrackChanged() {
    // Runs even when unregistered, so Register finds the current track's metadata. It must come
    // before StateChanged, which compares that metadata.
    refreshMetadata();
    StateChanged();
}

void MprisService::StateChanged() {
    if (name_.isEmpty())
        return;
    // Going from volume 0.5 to 0.6 sends a map with Volume alone. Metadata is one property, so a
    // change in any of its entries sends the whole map.
    const QVariantMap now = playerProperties();
    QVariantMap changed;
    for (auto it = now.cbegin(); it != now.cend(); ++it)
        if (announced_.value(it.key()) != it.value())
            changed.insert(it.key(), it.value());
    announced_ = now;
    if (changed.isEmpty())
        return;
    QDBusMessage signal = QDBusMessage::createSignal(ObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    // The last argument lists properties that changed without their value being sent; here it is
    // empty, as each value is included.
    signal << PlayerInterface << changed << QStringList();
    QDBusConnection::sessionBus().send(signal);
}

// The Player properties a client is told of when they change (the position never is).
QVariantMap MprisService::playerProperties() const {
    return {{QStringLiteral("PlaybackStatus"), PlaybackStatus()},
            {QStringLiteral("Metadata"), metadata_},
            {QStringLiteral("Volume"), Volume()},
            {QStringLiteral("CanGoNext"), CanGoNext()},
            {QStringLiteral("CanGoPrevious"), CanGoPrevious()},
            {QStringLiteral("CanPlay"), CanPlay()},
            {QStringLiteral("CanPause"), CanPause()},
            {QStringLiteral("CanSeek"), CanSeek()}};
}

void MprisService::refreshMetadata() {
    const TrackFacts track = host_.Track();
    metadata_.clear();
    // Set before the early return, since CanSeek, Seek and SetPosition rely on it for the new
    // state too.
    lengthSeconds_ = track.lengthSeconds;
    if (track.path.isEmpty()) {
        trackId_ = NoTrack;
        metadata_.insert(QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(trackId_)));
        return;
    }
    // The serial grows at each load, so the same file loaded twice gets .../track/1 and then
    // .../track/2, and a SetPosition meant for the first load no longer matches.
    trackId_ = QStringLiteral("/org/zarno/Zarno/track/%1").arg(++trackSerial_);
    metadata_.insert(QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(trackId_)));
    metadata_.insert(QStringLiteral("mpris:length"), microseconds(track.lengthSeconds));
    metadata_.insert(QStringLiteral("xesam:url"), QUrl::fromLocalFile(track.path).toString());
    // An untagged "Live.2.flac" is shown as "Live.2", as only the last suffix is cut.
    metadata_.insert(QStringLiteral("xesam:title"),
                     track.title.isEmpty() ? QFileInfo(track.path).completeBaseName() : track.title);
    // The artist is a list in this metadata format, even for a single name.
    if (!track.artist.isEmpty())
        metadata_.insert(QStringLiteral("xesam:artist"), QStringList{track.artist});
    if (!track.album.isEmpty())
        metadata_.insert(QStringLiteral("xesam:album"), track.album);
    const QString art = ArtCache::Store(track.path, track.picture);
    if (!art.isEmpty())
        metadata_.insert(QStringLiteral("mpris:artUrl"), art);
}

void MprisService::Next() { host_.KeyClick(QStringLiteral("D")); }
void MprisService::Previous() { host_.KeyClick(QStringLiteral("A")); }
// A toggle, which is why Pause and Play look at running() first: a second Pause must not resume,
// nor a second Play pause.
void MprisService::PlayPause() { host_.KeyClick(QStringLiteral("Space")); }

// The play step pauses a stalled channel as it pauses a playing one.
void MprisService::Pause() {
    if (running())
        PlayPause();
}

void MprisService::Play() {
    if (!running())
        PlayPause();
}

bool MprisService::running() const {
    const int state = host_.ChannelState();
    return state == Playing || state == Stalled;
}

void MprisService::Stop() {
    host_.Stop();
    // Stopping rewinds, which clients would otherwise miss.
    announceSeek();
}

// A seek before the start goes to the start; one past the end goes on to the next track.
void MprisService::Seek(qlonglong offsetMicroseconds) {
    if (!CanSeek())
        return;
    // At 3 s an offset of -5000000 gives -2, raised to 0. At 198 s of a 200 s track, +5000000
    // gives 203 and goes to Next; exactly 200 is still a seek.
    const double target = std::max(0.0, host_.Position() + double(offsetMicroseconds) / MicrosecondsPerSecond);
    if (target > lengthSeconds_) {
        Next();
        return;
    }
    if (host_.Seek(target))
        announceSeek();
}

// A stale track id or a position outside the track is ignored.
void MprisService::SetPosition(const QString& trackId, qlonglong positionMicroseconds) {
    const double target = double(positionMicroseconds) / MicrosecondsPerSecond;
    // Both ends are allowed, 0 and the full length; unlike Seek, nothing is clamped or passed on
    // to the next track.
    if (!CanSeek() || trackId != trackId_ || target < 0 || target > lengthSeconds_)
        return;
    if (host_.Seek(target))
        announceSeek();
}

QString MprisService::OpenUri(const QString& uri) {
    const QUrl url(uri);
    // A file, never a folder: a folder's walk would hold the call for as long as the tree is big.
    if (!url.isLocalFile() || !QFileInfo(url.toLocalFile()).isFile())
        return QStringLiteral("Only local files can be opened: %1").arg(uri);
    // The result counts files that gave nothing; with one file passed, above 0 means that this one
    // failed.
    if (host_.AddAndPlay({url.toLocalFile()}) > 0)
        return QStringLiteral("Not a playable file: %1").arg(url.toLocalFile());
    return QString();
}

void MprisService::announceSeek() { emit Seeked(Position()); }

QString MprisService::PlaybackStatus() const {
    // A stalled channel counts as playing here too, so the status agrees with what Pause and Play
    // do.
    if (running())
        return QStringLiteral("Playing");
    return host_.ChannelState() == Paused ? QStringLiteral("Paused") : QStringLiteral("Stopped");
}

// Level 7500 gives 0.75; the floating-point divisor prevents an integer division.
double MprisService::Volume() const { return host_.VolumeLevel() / 10000.0; }

// Below 0 is silence; the knob cannot go past its end, so neither can the volume.
void MprisService::SetVolume(double volume) {
    // NaN fails every comparison, so clamp would let it through to the host.
    if (std::isnan(volume))
        return;
    host_.SetVolume(std::clamp(volume, 0.0, 1.0));
}

qlonglong MprisService::Position() const { return microseconds(host_.Position()); }
bool MprisService::CanGoNext() const { return host_.CanGoNext(); }
bool MprisService::CanGoPrevious() const { return host_.CanGoPrevious(); }
bool MprisService::CanPlay() const { return true; }
bool MprisService::CanPause() const { return true; }
// A length of 0 turns off both Seek and SetPosition.
bool MprisService::CanSeek() const { return lengthSeconds_ > 0; }

void MprisService::Raise() { host_.Raise(); }
void MprisService::Quit() { host_.Quit(); }
