#pragma once
// The program's start: the checks made before any window exists, then the main window created
// hidden, placed from the settings file and shown.

#include "SingleInstance.h"
#include "frmMainCentr.h"

#include <memory>

// Required logical resolution of the screen, in dots per inch.
inline constexpr int RequiredDotsPerInch = 96;

struct EntryResult {
    // Empty when the program must end (a check failed or the audio library cannot be used).
    std::unique_ptr<frmMainCentr> window;
    // Held for the life of the program so that no second copy starts.
    std::unique_ptr<SingleInstance> instance;
};

// Places the created window from the settings file (rectangle, then the minimised state and the
// stored state) and shows it, which activates it for the first time.
void ShowMainWindow(frmMainCentr& window);

// Runs the checks and the start steps, telling the user of a failed check. The caller runs the
// event loop when a window came back. `files` (absolute paths of files and folders given on the
// command line) are added to the playlist shown and the first is played; when a copy of the
// player runs already, they are handed to it instead and this copy ends without a word.
EntryResult RunEntryRoutine(const QStringList& files = {});

// Whether the command line holds paths and nothing that looks like an option: Qt's own options
// are taken out only by the application object, which the early hand-over does without.
bool OnlyPathsGiven(int argc, char* argv[]);

// Whether another copy of the player runs, asked before the application object exists.
bool AnotherCopyRuns();

// For a start with files while another copy runs: hands the files to that copy over the session
// bus without connecting to the display at all, or, where that copy cannot take them, says that
// a copy runs. The program's exit code.
int HandOverToRunningCopy(int argc, char* argv[]);

// The command line's paths made absolute against the working folder; empty arguments are dropped.
QStringList GivenPaths(const QStringList& arguments);
