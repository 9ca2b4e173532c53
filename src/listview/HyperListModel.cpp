/*
 * Keeps the records, columns and row images and announces changes to the attached views. Row and
 * column changes are made between the matching begin and end calls of QAbstractItemModel, through
 * which views keep their indexes and selection in step. Edits made through a record reference
 * announce nothing by themselves; CellsChanged does that.
 */
#include "HyperListModel.h"

#include <QSize>

#include <algorithm>

namespace {
Qt::Alignment alignmentOf(int align) {
    switch (align) {
    case 1: return Qt::AlignRight | Qt::AlignVCenter;
    case 2: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}
}  // namespace

HyperListModel::HyperListModel(QObject* parent) : QAbstractTableModel(parent) {}

// A row has no children. A tree view asks for them, and 0 keeps the table flat.
int HyperListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

int HyperListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(columns_.size()); }

QVariant HyperListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !HasRow(index.row()))
        return {};
    const clsListItem& row = rows_[index.row()];
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole: return column == 0 ? row.Text() : row.SubItemText(column);
    case Qt::DecorationRole:
        // Icon may name no image, for instance after ClearImages; the cell then shows none.
        if (column == 0 && row.Icon >= 0 && row.Icon < images_.size())
            return images_[row.Icon];
        return {};
    case Qt::TextAlignmentRole: return QVariant::fromValue(alignmentOf(columns_.value(column).align));
    case Qt::SizeHintRole: return QSize(-1, rowHeight_);
    default: return {};
    }
}

QVariant HyperListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columns_.size())
        return {};
    if (role == Qt::DisplayRole)
        return columns_[section].text;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(alignmentOf(columns_[section].align));
    return {};
}

// Rows carry no drop flag, so a view's stock handling refuses drops on them; HyperListView accepts
// drops itself.
Qt::ItemFlags HyperListModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled : Qt::NoItemFlags;
}

// The insertion is announced while the record is still blank. The reference is good only until
// rows are next added, removed or replaced.
clsListItem& HyperListModel::AppendRow() {
    const int row = int(rows_.size());
    beginInsertRows({}, row, row);
    rows_.emplace_back();
    endInsertRows();
    return rows_.back();
}

void HyperListModel::RemoveRow(int row) {
    beginRemoveRows({}, row, row);
    rows_.erase(rows_.begin() + row);
    endRemoveRows();
}

void HyperListModel::MoveRow(int from, int to) {
    // Qt refuses a move onto the same place, and endMoveRows must not follow a refused begin.
    if (from == to)
        return;
    // The destination is counted in the order before the move: past the row itself when it goes down.
    beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
    // With A B C D, moving 0 to 2 rotates the first three into B C A D; moving 3 to 1 gives A D B
    // C.
    if (to > from)
        std::rotate(rows_.begin() + from, rows_.begin() + from + 1, rows_.begin() + to + 1);
    else
        std::rotate(rows_.begin() + to, rows_.begin() + from, rows_.begin() + from + 1);
    endMoveRows();
}

void HyperListModel::ResizeRows(int count) {
    const int current = int(rows_.size());
    if (count > current) {
        // Both ends are inclusive: growing from 3 to 5 announces rows 3 and 4.
        beginInsertRows({}, current, count - 1);
        rows_.resize(count);
        endInsertRows();
    } else if (count < current) {
        beginRemoveRows({}, count, current - 1);
        rows_.resize(count);
        endRemoveRows();
    }
}

void HyperListModel::ReplaceRows(std::vector<clsListItem> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

void HyperListModel::CellsChanged(int row, int firstColumn, int lastColumn) {
    emit dataChanged(index(row, firstColumn), index(row, lastColumn));
}

void HyperListModel::InsertColumn(int position, const Column& column) {
    beginInsertColumns({}, position, position);
    columns_.insert(position, column);
    endInsertColumns();
}

void HyperListModel::ClearImages() {
    images_.clear();
    imagesChanged();
}

// The number is the image's place in images_, so numbering starts again at 0 after ClearImages
// while the rows keep their Icon values.
int HyperListModel::AddImage(const QPixmap& image) {
    images_.append(image);
    imagesChanged();
    return int(images_.size()) - 1;
}

void HyperListModel::imagesChanged() {
    // Without a row and a column there is no valid index to report.
    if (!rows_.empty() && !columns_.isEmpty())
        emit dataChanged(index(0, 0), index(int(rows_.size()) - 1, 0), {Qt::DecorationRole});
}

void HyperListModel::SetRowHeight(int height) {
    if (height == rowHeight_)
        return;
    // The layout signals make the view measure its rows again.
    emit layoutAboutToBeChanged();
    rowHeight_ = height;
    emit layoutChanged();
}
