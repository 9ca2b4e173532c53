#pragma once
// The zebra look's colours on the list: bands of the two stripe colours, the current row in the
// highlight colour. Every change of the rows or of the current row calls it while the look is on.

#include <cstdint>

class ucHyperListNG;
struct MainWindowState;

namespace ZebraLook {

// Rebuilds the list's row colours from `state` with `row` highlighted.
void Apply(ucHyperListNG& list, const MainWindowState& state, int32_t row);
// Apply, when the zebra look is on.
void ApplyIfOn(ucHyperListNG& list, const MainWindowState& state, int32_t row);

}  // namespace ZebraLook
