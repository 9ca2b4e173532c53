#pragma once
// Files dropped on the playlist from a file manager: every file of a supported type becomes a row
// at the end of the list, in the order dropped, a folder's files in the folder scanner's order.
// Rows are added a few at a time between the window's events, so a drop of thousands of files
// keeps the window answering; when they are all in, the list raises DataFilesDragDrop once.
// Files that vanished since the drag and files of other types give no row.

#include "ScanDrive.h"

#include <QObject>
#include <QStringList>

#include <functional>

class ucHyperListNG;
struct MainWindowState;

class ListFileDrops : public QObject {
    Q_OBJECT
public:
    // Rows added between two looks at the window's events.
    static constexpr int RowsPerSlice = 20;

    ListFileDrops(ucHyperListNG& list, const MainWindowState& state);

    // Takes the dropped paths (files and folders) and starts adding their rows.
    void FilesDropped(const QStringList& paths);
    // Files given to the program (its command line, another copy of it): added as a drop is;
    // `firstAdded` gets the row of the first of them once that row is in. Returns how many of
    // `paths` gave nothing: missing, unreadable or of another type, or a folder without a
    // supported file.
    int FilesGiven(const QStringList& paths, std::function<void(int32_t row)> firstAdded);
    // Whether rows of a drop are still being added.
    bool Adding() const { return !pending_.isEmpty(); }

private:
    QStringList supportedFiles(const QStringList& paths, int* fruitless = nullptr);
    void takeFiles(const QStringList& files);
    void scheduleSlice();
    void addSlice();
    void finish();

    ucHyperListNG& list_;
    const MainWindowState& state_;
    ScanDrive scanner_;
    QStringList pending_;
    QString listName_;  // the playlist the drop went to; another one shown ends the adding
    bool sliceQueued_ = false;
    int32_t firstGivenRow_ = -1;  // the row FilesGiven waits for, -1 when none
    std::function<void(int32_t)> firstGivenAdded_;
};
