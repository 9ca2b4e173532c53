/*
 * Computes one background colour per row in advance and looks cells up in that table. Build stores
 * its settings first, because fill reads the depth and both colours from the members. A lookup
 * beyond the table refills it from the same members.
 */
#include "RowDecoration.h"

#include "clsListItem.h"

namespace {
constexpr int32_t XPLightening = 120;
}

void RowDecoration::Build(int rowCount, int32_t pattern, int32_t base, int32_t offset, bool xpColors, int32_t depth,
                          int32_t currentRow, int32_t currentColor) {
    pattern_ = pattern;
    depth_ = depth;
    xpColors_ = xpColors;
    // A channel of 70 becomes 120 + 70 * 135 / 255 = 157.
    base_ = xpColors ? clsListItem::LightenColor(base, XPLightening) : base;
    offset_ = xpColors ? clsListItem::LightenColor(offset, XPLightening) : offset;
    fill(rowCount, currentRow, currentColor);
    on_ = true;
}

void RowDecoration::fill(int rowCount, int32_t currentRow, int32_t currentColor) {
    table_.assign(std::max(rowCount, 0), 0);
    int32_t inBand = 0;
    bool baseBand = false;
    for (int32_t& color : table_) {
        // With depth 1, rows 0 and 1 take `offset_` and rows 2 and 3 `base_`; depth 0 alternates
        // row by row.
        if (inBand > depth_) {
            inBand = 0;
            baseBand = !baseBand;
        }
        color = baseBand ? base_ : offset_;
        ++inBand;
    }
    if (currentRow >= 0 && currentRow < int(table_.size()))
        table_[currentRow] = currentColor;
}

std::optional<int32_t> RowDecoration::CellColor(int row, int column, int rowCount) {
    if (row < 0 || row >= rowCount)
        return std::nullopt;
    if (row >= int(table_.size()))
        fill(rowCount, -1, 0);  // rows were added: the current row's colour is lost until the next Build
    const int32_t color = table_[row];
    switch (pattern_) {
    case Bands: return color;
    case BandsSwappedColumns:
        if (column % 2 == 0)
            return color;
        return color == base_ ? offset_ : base_;
    default: return std::nullopt;
    }
}
