#include "HyperListView.h"

#include <QHeaderView>
#include <QMouseEvent>

HyperListView::HyperListView(QWidget* parent) : QTreeView(parent) {
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);  // the view then measures one row, not all of them
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTextElideMode(Qt::ElideNone);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    header()->setSectionsClickable(true);
}

int HyperListView::RowAt(const QPoint& point) const {
    const QModelIndex index = indexAt(point);
    return index.isValid() ? index.row() : -1;
}

void HyperListView::mousePressEvent(QMouseEvent* event) {
    QTreeView::mousePressEvent(event);
    emit InputHandled();
}

void HyperListView::mouseReleaseEvent(QMouseEvent* event) {
    QTreeView::mouseReleaseEvent(event);
    emit ButtonReleased(RowAt(event->position().toPoint()), event->button());
}

void HyperListView::mouseDoubleClickEvent(QMouseEvent* event) {
    QTreeView::mouseDoubleClickEvent(event);
    emit InputHandled();
    const int row = RowAt(event->position().toPoint());
    if (row >= 0 && event->button() == Qt::LeftButton)
        emit RowDoubleClicked(row);
}

void HyperListView::keyPressEvent(QKeyEvent* event) {
    QTreeView::keyPressEvent(event);
    emit InputHandled();
}
