#pragma once
// A playlist control set up as the main window sets it up (four columns), shown on the offscreen
// platform, with helpers to fill it and to reach its view.

#include "ucHyperListNG.h"

#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

struct ListFixture {
    ucHyperListNG list;

    ListFixture() {
        for (int column = 0; column < 4; ++column)
            list.ColumnAdd(column, QStringLiteral("."), 120, 0);
        list.InitImlSmall();
        list.resize(500, 300);
        list.show();
        if (!QTest::qWaitForWindowExposed(&list))
            qWarning("the list control was not exposed");
    }

    // Appends a row as the program does: ItemAdd with the next number, then sub-items 1 to 3.
    void add(const QString& title, const QString& artist = {}, const QString& duration = {}, const QString& path = {}) {
        const int row = list.Count();
        list.ItemAdd(row, QString::number(row), title, 0, 3);
        list.SubItemsAdd(row, 1, artist);
        list.SubItemsAdd(row, 2, duration);
        list.SubItemsAdd(row, 3, path);
    }

    void addNumbered(int count) {
        for (int i = 0; i < count; ++i)
            add(QStringLiteral("Track %1").arg(i), QStringLiteral("Artist"), QStringLiteral("3:07"),
                QStringLiteral("/music/%1.mp3").arg(i));
    }

    // Column 0 of every row.
    QStringList titles() {
        QStringList out;
        for (int row = 0; row < list.Count(); ++row)
            out << list.ItemText(row);
        return out;
    }

    QTreeView* view() { return list.findChild<QTreeView*>(); }

    // Sizes the control so that exactly `rows` whole rows fit in the view.
    void fitRows(int rows) {
        const int chrome = list.height() - view()->viewport()->height();
        list.resize(list.width(), chrome + rows * list.RowHeight() + list.RowHeight() / 2);
        QCoreApplication::processEvents();
    }

    // The centre of a row's first cell in viewport coordinates.
    QPoint rowCentre(int row) { return view()->visualRect(view()->model()->index(row, 0)).center(); }
};
