/*
 * Keeps the remote's settings as text in one section of the settings file and converts that text
 * to numbers on loading. Nothing is cached here.
 */
#include "RemoteSettings.h"

#include "INI.h"
#include "ProgramFolder.h"
#include "SettingsConversion.h"

#include <algorithm>

namespace RemoteSettings {

QString CellKey(int cell) { return QString::number(cell); }

QString Read(const QString& key, const QString& defaultValue) {
    return INI::ReadSetting(ProgramFolder::SettingsPath(), Section, key, defaultValue);
}

void Write(const QString& key, const QString& value) {
    INI::WriteSetting(ProgramFolder::SettingsPath(), Section, key, value);
}

Values LoadRemoteSettings() {
    Values values;
    for (int cell = 0; cell < RemoteCells::Count; ++cell)
        values.RemoteButtonNames[cell] = Read(CellKey(cell));
    // The default is passed as text, so an absent key goes through the same conversion as a stored
    // one.
    values.PressDelay = PressDelayFromText(Read(IntervalKey, QString::number(DefaultPressDelay)));
    values.RemotePort = PortFromText(Read(PortKey, QString::number(DefaultPort)));
    values.RemoteHost = Read(HostKey, DefaultHost);
    return values;
}

bool RemoteOn() { return SettingsConversion::IsOne(Read(OnKey, QStringLiteral("0"))); }

int32_t PortFromText(const QString& text) {
    // Numbers outside 1..65535 reach the library, which refuses them like an unreachable daemon.
    return int32_t(SettingsConversion::WholeNumberOr(text, DefaultPort));
}

int32_t PressDelayFromText(const QString& text) {
    const long delay = SettingsConversion::WholeNumberOr(text, DefaultPressDelay);
    // Clamped while still a long, so a huge number cannot wrap when narrowed: 250 becomes 100 and
    // -5 becomes 0.
    return int32_t(std::clamp<long>(delay, 0, MaxPressDelay));
}

}  // namespace RemoteSettings
