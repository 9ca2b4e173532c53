#pragma once
// The zebra look's row colour table: one background colour per row, in bands of rows of two
// alternating colours, with the current row in a colour of its own. Colours are 0x00BBGGRR.

#include <cstdint>
#include <optional>
#include <vector>

class RowDecoration {
public:
    // Decoration patterns: bands of rows, and bands of rows with alternate columns swapped.
    enum Pattern : int32_t { Bands = 0, BandsSwappedColumns = 3 };

    // Builds the table for `rowCount` rows: bands `depth` + 1 rows high, starting with `offset`
    // and then `base` (both lightened by 120 when `xpColors`), row `currentRow` (unless -1) in
    // `currentColor`. Switches the decoration on, also for an empty list.
    void Build(int rowCount, int32_t pattern, int32_t base, int32_t offset, bool xpColors, int32_t depth,
               int32_t currentRow, int32_t currentColor);
    // Whether Build has switched the decoration on.
    bool On() const { return on_; }
    // The background of cell (`row`, `column`) in a list of `rowCount` rows; none for a pattern
    // that gives no colour. A row the table does not hold (rows added since) first rebuilds the
    // table with the stored settings and no current row.
    std::optional<int32_t> CellColor(int row, int column, int rowCount);
    // The table as built: one colour per row.
    const std::vector<int32_t>& Table() const { return table_; }

private:
    void fill(int rowCount, int32_t currentRow, int32_t currentColor);

    bool on_ = false;
    int32_t pattern_ = Bands;
    int32_t base_ = 0;
    int32_t offset_ = 0;
    bool xpColors_ = false;
    int32_t depth_ = 0;
    std::vector<int32_t> table_;
};
