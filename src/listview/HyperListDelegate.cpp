#include "HyperListDelegate.h"

#include "HyperListModel.h"
#include "clsListItem.h"

namespace {
// How much lighter the theme colour is under the selected row.
constexpr int32_t ThemeBackLightening = 190;
}  // namespace

QColor ListColor(int32_t color) { return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF); }

HyperListDelegate::HyperListDelegate(HyperListModel& model, ListLook& look, QObject* parent)
    : QStyledItemDelegate(parent), model_(model), look_(look) {}

void HyperListDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    if (!model_.HasRow(index.row()))
        return;
    const bool selected = option->state & QStyle::State_Selected;
    if (look_.customDraw)
        customColors(*option, index.row(), index.column());
    else if (look_.alphaBarActive && selected)
        selectedRowInPictureLook(*option, index.row(), index.column());
}

// The zebra look: the table's colour (or the row record's) behind the cell, the list's text
// colour (or the row record's) on it; -1 leaves the list's colour. A selected row keeps the
// view's own highlight while the view has the focus.
void HyperListDelegate::customColors(QStyleOptionViewItem& option, int row, int column) const {
    const clsListItem& record = model_.Row(row);
    const bool decorated = look_.decoration.On();
    const int32_t back = decorated ? look_.decoration.CellColor(row, column, model_.rowCount()).value_or(-1)
                                   : record.BackColor();
    const int32_t text = decorated ? look_.foreColor : record.ForeColor;
    if (back >= 0)
        option.backgroundBrush = ListColor(back);
    if (text >= 0)
        option.palette.setColor(QPalette::Text, ListColor(text));
}

// The picture look never shows the view's selection highlight: the selected row is painted in
// a colour of its own instead, and the selector bar is blended over a clicked row.
void HyperListDelegate::selectedRowInPictureLook(QStyleOptionViewItem& option, int row, int column) const {
    option.state &= ~QStyle::State_Selected;
    int32_t back = look_.backColor;
    if (look_.themeBackColor)
        back = clsListItem::LightenColor(look_.themeColor, ThemeBackLightening);
    else if (look_.decoration.On())
        back = look_.decoration.CellColor(row, column, model_.rowCount()).value_or(look_.backColor);
    if (back >= 0)
        option.backgroundBrush = ListColor(back);
}
