#pragma once
// A temporary program folder for the remote tests: the built remote client library copied into its
// PlugIns (or left out), and the "Kestrum" settings written as a test needs them.

#include "RemoteSettings.h"
#include "TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QMap>

class RemoteFolder : public TempProgramFolder {
public:
    enum class Library { Installed, Missing };

    explicit RemoteFolder(Library library = Library::Installed) {
        QDir().mkpath(ProgramFolder::DataFolder());
        if (library == Library::Installed) {
            QDir().mkpath(ProgramFolder::PlugInsFolder());
            installed_ = QFile::copy(QStringLiteral(ZARNO_PROGRAM_DIR "/PlugIns/libKestrum.so"),
                                     ProgramFolder::PlugInsFolder() + QStringLiteral("/libKestrum.so"));
        }
    }

    // The library file is in PlugIns (Library::Installed only).
    bool LibraryInstalled() const { return installed_; }

    // The remote switched on for a daemon on 127.0.0.1:port with `delay`, and these learned cells.
    static void WriteRemote(int32_t port, int delay, const QMap<int, QString>& cells, bool on = true) {
        RemoteSettings::Write(RemoteSettings::OnKey, on ? QStringLiteral("1") : QStringLiteral("0"));
        RemoteSettings::Write(RemoteSettings::PortKey, QString::number(port));
        RemoteSettings::Write(RemoteSettings::HostKey, QStringLiteral("127.0.0.1"));
        RemoteSettings::Write(RemoteSettings::IntervalKey, QString::number(delay));
        for (auto cell = cells.cbegin(); cell != cells.cend(); ++cell)
            RemoteSettings::Write(RemoteSettings::CellKey(cell.key()), cell.value());
    }

    // A daemon line announcing `button`.
    static QByteArray Line(const QByteArray& button) { return "000000000000f40b 00 " + button + " remote1\n"; }

private:
    bool installed_ = false;
};
