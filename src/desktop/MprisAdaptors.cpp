/*
 * Exposes the player to desktop media controls as two D-Bus adaptors, one for the application and
 * one for playback. They hold no playback state: property reads and method calls go straight to
 * the MprisService they are attached to, and its Seeked signal travels the other way, out to the
 * bus.
 */
#include "MprisAdaptors.h"

#include "MprisService.h"
#include "ProgramName.h"

#include <QDBusConnection>

// Qt finds adaptors among the direct children of the exported object, so the service must be the
// parent. It also deletes them, which keeps the reference valid for the adaptor's lifetime.
MprisRootAdaptor::MprisRootAdaptor(MprisService& service) : QDBusAbstractAdaptor(&service), service_(service) {}

QString MprisRootAdaptor::Identity() const { return ProgramName; }

// The media types of the sixteen formats the player lists, as its desktop file names them.
QStringList MprisRootAdaptor::SupportedMimeTypes() const {
    // Each piece of the literal except the last ends in a blank; without it, the types on either
    // side of the break would merge into one.
    return QStringLiteral("audio/mpeg audio/x-mpeg audio/mp3 audio/x-mp3 audio/x-mp2 audio/x-mp1 audio/flac "
                          "audio/x-flac audio/ogg audio/x-vorbis+ogg audio/vorbis audio/x-wav audio/wav "
                          "audio/x-aiff audio/aiff audio/x-ape audio/x-ms-wma audio/x-mod audio/x-xm audio/x-s3m "
                          "audio/x-it audio/x-mtm audio/x-mo3 audio/x-umx")
        .split(QLatin1Char(' '));
}

void MprisRootAdaptor::Raise() { service_.Raise(); }
void MprisRootAdaptor::Quit() { service_.Quit(); }

MprisPlayerAdaptor::MprisPlayerAdaptor(MprisService& service) : QDBusAbstractAdaptor(&service), service_(service) {
    // Qt relays signals of the adaptor to the bus, so the service's signal is repeated as the
    // adaptor's own.
    connect(&service, &MprisService::Seeked, this, &MprisPlayerAdaptor::Seeked);
}

QString MprisPlayerAdaptor::PlaybackStatus() const { return service_.PlaybackStatus(); }
QVariantMap MprisPlayerAdaptor::Metadata() const { return service_.Metadata(); }
double MprisPlayerAdaptor::Volume() const { return service_.Volume(); }
void MprisPlayerAdaptor::SetVolume(double volume) { service_.SetVolume(volume); }
qlonglong MprisPlayerAdaptor::Position() const { return service_.Position(); }
bool MprisPlayerAdaptor::CanGoNext() const { return service_.CanGoNext(); }
bool MprisPlayerAdaptor::CanGoPrevious() const { return service_.CanGoPrevious(); }
bool MprisPlayerAdaptor::CanPlay() const { return service_.CanPlay(); }
bool MprisPlayerAdaptor::CanPause() const { return service_.CanPause(); }
bool MprisPlayerAdaptor::CanSeek() const { return service_.CanSeek(); }

void MprisPlayerAdaptor::Next() { service_.Next(); }
void MprisPlayerAdaptor::Previous() { service_.Previous(); }
void MprisPlayerAdaptor::Pause() { service_.Pause(); }
void MprisPlayerAdaptor::PlayPause() { service_.PlayPause(); }
void MprisPlayerAdaptor::Stop() { service_.Stop(); }
void MprisPlayerAdaptor::Play() { service_.Play(); }
// Offset is relative to the current position, while SetPosition takes an absolute one; MPRIS
// counts both in microseconds. Qt publishes parameter names in the introspection data, so renaming
// one changes what clients see.
void MprisPlayerAdaptor::Seek(qlonglong Offset) { service_.Seek(Offset); }

void MprisPlayerAdaptor::SetPosition(const QDBusObjectPath& TrackId, qlonglong Position) {
    service_.SetPosition(TrackId.path(), Position);
}

void MprisPlayerAdaptor::OpenUri(const QString& Uri, const QDBusMessage& call) {
    // Qt fills in the trailing message parameter itself; callers pass only the Uri. An empty error
    // means success, and Qt then sends the ordinary reply.
    const QString error = service_.OpenUri(Uri);
    if (error.isEmpty())
        return;
    call.setDelayedReply(true);  // the error below is the only answer
    QDBusConnection::sessionBus().send(call.createErrorReply(QDBusError::InvalidArgs, error));
}
