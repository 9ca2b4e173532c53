#include "ListFileDrops.h"

#include "MainWindowState.h"
#include "SupportedTypes.h"
#include "TrackRows.h"
#include "ucHyperListNG.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <utility>

ListFileDrops::ListFileDrops(ucHyperListNG& list, const MainWindowState& state) : list_(list), state_(state) {
    scanner_.Init();
    connect(&list_, &ucHyperListNG::FilesDropped, this, &ListFileDrops::FilesDropped);
}

void ListFileDrops::FilesDropped(const QStringList& paths) {
    if (!paths.isEmpty())
        takeFiles(supportedFiles(paths));
}

int ListFileDrops::FilesGiven(const QStringList& paths, std::function<void(int32_t row)> firstAdded) {
    int fruitless = 0;
    const QStringList files = supportedFiles(paths, &fruitless);
    if (!files.isEmpty()) {
        if (listName_ != state_.CurrentListName)
            pending_.clear();  // the rest of a drop into a playlist no longer shown
        firstGivenRow_ = list_.Count() + int32_t(pending_.size());
        firstGivenAdded_ = std::move(firstAdded);
        takeFiles(files);
    }
    return fruitless;
}

void ListFileDrops::takeFiles(const QStringList& files) {
    pending_ += files;
    listName_ = state_.CurrentListName;
    if (pending_.isEmpty())
        finish();  // files came, none of them for the list
    else
        scheduleSlice();
}

void ListFileDrops::scheduleSlice() {
    if (!sliceQueued_)
        QTimer::singleShot(0, this, &ListFileDrops::addSlice);
    sliceQueued_ = true;
}

// Folders are walked as the folder scanner walks them; links back up the tree end there.
// `fruitless`, when given, counts the paths that gave no file.
QStringList ListFileDrops::supportedFiles(const QStringList& paths, int* fruitless) {
    QStringList files;
    // A name the system gave in bytes that are not text cannot be opened by its decoded form.
    const auto connection = connect(&scanner_, &ScanDrive::GetFile, this, [&files](const QString& name, const QString& folder) {
        const QString path = QDir(folder).filePath(name);
        if (SupportedTypes::IsSupported(name) && QFileInfo::exists(path))
            files << path;
    });
    for (const QString& path : paths) {
        const QFileInfo info(path);
        const qsizetype before = files.size();
        if (info.isDir()) {
            scanner_.SetScanPath(info.absoluteFilePath());
            if (!scanner_.ScanPath().isEmpty())
                scanner_.DoScan(5);
        } else if (info.isFile() && info.isReadable() && SupportedTypes::IsSupported(path)) {
            files << info.absoluteFilePath();
        }
        if (fruitless && files.size() == before)
            ++*fruitless;
    }
    disconnect(connection);
    return files;
}

void ListFileDrops::addSlice() {
    sliceQueued_ = false;
    if (state_.CurrentListName != listName_) {  // another playlist is shown now: not into that one
        pending_.clear();
        firstGivenRow_ = -1;
        return;
    }
    for (int n = 0; n < RowsPerSlice && !pending_.isEmpty(); ++n)
        TrackRows::AddTrackRow(list_, list_.Count(), pending_.takeFirst());
    list_.Izmenenie = true;
    if (firstGivenRow_ >= 0 && firstGivenRow_ < list_.Count()) {
        const int32_t row = std::exchange(firstGivenRow_, -1);
        std::exchange(firstGivenAdded_, nullptr)(row);
    }
    if (pending_.isEmpty())
        finish();
    else
        scheduleSlice();
}

void ListFileDrops::finish() {
    qint16 button = 0;
    emit list_.DataFilesDragDrop(nullptr, button);
}
