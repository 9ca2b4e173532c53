#pragma once
// Where a failed save of what the user keeps (settings, playlists) is reported. The modules that
// write those files have no window; they report here, every failure is written to the log, and
// the handler the main window installs tells the user.

#include <QString>

#include <functional>

namespace SaveFailure {

// Receives the path of the file that could not be written.
using Handler = std::function<void(const QString& path)>;

// Logs the failure and passes it to the installed handler, if any.
void Report(const QString& path);

// Installs `handler`, replacing the one before; an empty handler removes it.
void SetHandler(Handler handler);

}  // namespace SaveFailure
