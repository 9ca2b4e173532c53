#pragma once
// Paints the cells of the playlist view in the list's look: in the zebra look (custom drawing)
// every cell takes its background from the row colour table, or from its row record; in the
// picture look rows are transparent over the picture and the selected row takes the table's (or
// the list's) colour instead of the view's selection highlight.

#include "RowDecoration.h"

#include <QStyledItemDelegate>
#include <cstdint>

class HyperListModel;

// The look the host chose, as the delegate reads it.
struct ListLook {
    bool customDraw = false;       // per-cell colours (the zebra look)
    bool alphaBarActive = false;   // the selector bar is drawn (the picture look)
    bool themeBackColor = false;   // the selected row gets a lightened theme colour
    int32_t themeColor = -1;
    int32_t foreColor = -1;        // the list's text colour; negative: the style's
    int32_t backColor = -1;        // the list's background; negative: the style's
    RowDecoration decoration;
};

class HyperListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    HyperListDelegate(HyperListModel& model, ListLook& look, QObject* parent = nullptr);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    void customColors(QStyleOptionViewItem& option, int row, int column) const;
    void selectedRowInPictureLook(QStyleOptionViewItem& option, int row, int column) const;

    HyperListModel& model_;
    ListLook& look_;
};

// A 0x00BBGGRR colour as Qt's colour.
QColor ListColor(int32_t color);
