#pragma once
// The row store of the playlist view, offered to the view as a table model. The store is the
// playlist itself: the view keeps no copy, and it asks only for the rows it paints, so a list of
// 100,000 rows scrolls as lightly as one of ten.

#include "clsListItem.h"

#include <QAbstractTableModel>
#include <QPixmap>
#include <span>
#include <vector>

class HyperListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // A column as ColumnAdd describes it; `align` 0 left, 1 right, 2 centred.
    struct Column {
        QString text;
        int align = 0;
    };

    explicit HyperListModel(QObject* parent = nullptr);

    // The table the view reads: one row per record, one column per inserted column; cells answer
    // their text, column 0 its row image too, every row the same height.
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // True when `row` is a row of the store.
    bool HasRow(int row) const { return row >= 0 && row < int(rows_.size()); }
    // The record of an existing row.
    clsListItem& Row(int row) { return rows_[row]; }
    const clsListItem& Row(int row) const { return rows_[row]; }
    // All records in playlist order.
    std::span<const clsListItem> Rows() const { return rows_; }

    // Appends a blank record and returns it.
    clsListItem& AppendRow();
    // Removes the record of an existing row; later rows move up by one.
    void RemoveRow(int row);
    // Moves existing row `from` to position `to`; the rows between move up or down by one.
    void MoveRow(int from, int to);
    // Grows the store with blank records or drops records at its end until it holds `count`.
    void ResizeRows(int count);
    // Replaces every record at once.
    void ReplaceRows(std::vector<clsListItem> rows);
    // Tells the view that the cells of `row` from `firstColumn` to `lastColumn` changed.
    void CellsChanged(int row, int firstColumn, int lastColumn);

    // Inserts a column at `position` (0 ... columnCount()).
    void InsertColumn(int position, const Column& column);
    // Forgets every row image.
    void ClearImages();
    // Adds a row image and returns its number; a row shows the image its Icon names.
    int AddImage(const QPixmap& image);
    // Row image `number`; null when there is none.
    QPixmap Image(int number) const { return images_.value(number); }
    // The height every row is given, in pixels.
    void SetRowHeight(int height);

private:
    void imagesChanged();

    std::vector<clsListItem> rows_;
    QList<Column> columns_;
    QList<QPixmap> images_;
    int rowHeight_ = 17;
};
