#pragma once
// Start-up and shut-down run as lists of steps where a failing step is skipped and the next one
// runs: failures show as a missing effect, never as a stopped start or a lost close.

#include <exception>
#include <utility>

template <typename Step>
void RunGuarded(Step&& step) noexcept {
    try {
        std::forward<Step>(step)();
    } catch (...) {
        // The step's effect is simply absent; the sequence goes on.
    }
}
