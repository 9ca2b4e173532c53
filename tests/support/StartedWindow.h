#pragma once
// A main window started as the entry routine starts it, shown and activated; tests give it a
// TempProgramFolder first.

#include "EntryRoutine.h"
#include "MainWindowLifecycle.h"
#include "frmMainCentr.h"

#include <memory>

// A window created as at start: built, Form_Load run, placed from the settings and shown, not yet
// activated; null when window creation stopped (the audio output could not be opened).
inline std::unique_ptr<frmMainCentr> CreateShownMainWindow() {
    auto window = std::make_unique<frmMainCentr>();
    if (!window->Lifecycle().Form_Load())
        return nullptr;
    ShowMainWindow(*window);
    return window;
}

// The started window, activated as the entry routine leaves it; null as above.
inline std::unique_ptr<frmMainCentr> StartMainWindow() {
    auto window = CreateShownMainWindow();
    if (window)
        window->SelActivTab();
    return window;
}
