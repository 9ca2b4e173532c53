#pragma once
// Start-up and shut-down run as lists of steps where a failing step is skipped and the next one
// runs: failures show as a missing effect and a line in the program's log, never as a stopped
// start or a lost close.

#include "ProgramLog.h"

#include <exception>
#include <utility>

template <typename Step>
void RunGuarded(Step&& step) noexcept {
    try {
        std::forward<Step>(step)();
    } catch (const std::exception& failure) {
        qCWarning(guardedSteps, "step skipped: %s", failure.what());
    } catch (...) {
        qCWarning(guardedSteps, "step skipped: a failure that is not a standard exception");
    }
}
