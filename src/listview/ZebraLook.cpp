/*
 * Hands the stripe and highlight colours from the window state to the list as plain row bands,
 * either unconditionally or only while `ZebraOn` is set.
 */
#include "ZebraLook.h"

#include "MainWindowState.h"
#include "RowDecoration.h"
#include "ucHyperListNG.h"

namespace ZebraLook {

void Apply(ucHyperListNG& list, const MainWindowState& state, int32_t row) {
    list.RowDecoration(RowDecoration::Bands, int32_t(state.StripeColor1), int32_t(state.StripeColor2), false, 0, row,
                       int32_t(state.HighlightColor));
}

void ApplyIfOn(ucHyperListNG& list, const MainWindowState& state, int32_t row) {
    if (state.ZebraOn)
        Apply(list, state, row);
}

}  // namespace ZebraLook
