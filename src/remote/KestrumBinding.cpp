#include "KestrumBinding.h"

#include "ProgramFolder.h"

#include <QLibrary>

namespace KestrumBinding {
namespace {

struct Exports {
    ShowTcpFunction showTcp = nullptr;
    UnTcpFunction unTcp = nullptr;
};

// The library's exports, resolved once it loads; both null while it cannot be loaded.
const Exports& Library() {
    static Exports exports;
    if (exports.showTcp != nullptr)
        return exports;
    QLibrary library(ProgramFolder::PlugInsFolder() + QLatin1Char('/') + QLatin1String(FileName));
    if (!library.load())
        return exports;
    const auto showTcp = reinterpret_cast<ShowTcpFunction>(library.resolve("ShowTcp"));
    const auto unTcp = reinterpret_cast<UnTcpFunction>(library.resolve("UnTcp"));
    if (showTcp == nullptr || unTcp == nullptr)
        library.unload();  // not our library: try again next time
    else
        exports = {showTcp, unTcp};  // never unloaded: the QLibrary object only goes out of scope
    return exports;
}

}  // namespace

int32_t ShowTcp(QObject* window, int32_t port, const QByteArray& host, KestrumButtonCallback callback) {
    const Exports& library = Library();
    return library.showTcp != nullptr ? library.showTcp(window, &port, host.constData(), callback) : 0;
}

void UnTcp() {
    const Exports& library = Library();
    if (library.unTcp != nullptr)
        library.unTcp();
}

}  // namespace KestrumBinding
