/*
 * Moves the current-track image between list rows, skipping an old row number outside the list,
 * and updates `current`.
 */
#include "PlaylistRow.h"

#include "ucHyperListNG.h"

namespace PlaylistRow {

void MarkCurrent(ucHyperListNG& list, int32_t& current, int32_t row) {
    if (current >= 0 && current < list.Count()) {
        list.SetItemIcon(current, OrdinaryImage);
        list.ItemRedraw(current);
    }
    current = row;
    list.SetItemIcon(row, CurrentImage);
    list.ItemRedraw(row);
}

}  // namespace PlaylistRow
