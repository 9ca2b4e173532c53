#pragma once
// The remote client library loaded from the program folder's PlugIns, as the player loads it, with
// a callback that records every button name it reports.

#include "Kestrum.h"

#include <QByteArrayList>
#include <QLibrary>

#include <functional>

class KestrumLibrary {
public:
    KestrumLibrary() : library_(QStringLiteral(ZARNO_PROGRAM_DIR "/PlugIns/libKestrum.so")) {
        if (library_.load()) {
            show_ = reinterpret_cast<ShowTcpFunction>(library_.resolve("ShowTcp"));
            un_ = reinterpret_cast<UnTcpFunction>(library_.resolve("UnTcp"));
        }
    }

    // Both exports were found; ErrorString says why not.
    bool IsLoaded() const { return show_ != nullptr && un_ != nullptr; }
    QString ErrorString() const { return library_.errorString(); }

    // ShowTcp with the recording callback.
    int32_t Show(QObject* window, int32_t port, const QByteArray& host) {
        return show_(window, &port, host.constData(), &Record);
    }
    void Un() { un_(); }

    // The names reported so far, oldest first; tests clear it.
    static inline QByteArrayList names;
    // False once a name arrived without the NUL after its length.
    static inline bool allTerminated = true;
    // Run inside the callback after recording, to act as a player that runs the event loop there.
    static inline std::function<void(const QByteArray&)> onName;

private:
    static void Record(const char* name, int32_t length) {
        allTerminated = allTerminated && name[length] == '\0';
        names.append(QByteArray(name, length));
        if (onName)
            onName(names.last());
    }

    QLibrary library_;
    ShowTcpFunction show_ = nullptr;
    UnTcpFunction un_ = nullptr;
};
