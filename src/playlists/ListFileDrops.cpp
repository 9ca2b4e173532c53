#include "ListFileDrops.h"

#include "MainWindowState.h"
#include "SupportedTypes.h"
#include "TrackRows.h"
#include "ucHyperListNG.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

ListFileDrops::ListFileDrops(ucHyperListNG& list, const MainWindowState& state) : list_(list), state_(state) {
    scanner_.Init();
    connect(&list_, &ucHyperListNG::FilesDropped, this, &ListFileDrops::FilesDropped);
}

void ListFileDrops::FilesDropped(const QStringList& paths) {
    if (paths.isEmpty())
        return;
    const bool idle = pending_.isEmpty();
    pending_ += supportedFiles(paths);
    listName_ = state_.CurrentListName;
    if (pending_.isEmpty())
        finish();  // files came, none of them for the list
    else if (idle)
        QTimer::singleShot(0, this, &ListFileDrops::addSlice);
}

// Folders are walked as the folder scanner walks them; links back up the tree end there.
QStringList ListFileDrops::supportedFiles(const QStringList& paths) {
    QStringList files;
    const auto connection = connect(&scanner_, &ScanDrive::GetFile, this, [&files](const QString& name, const QString& folder) {
        if (SupportedTypes::IsSupported(name))
            files << QDir(folder).filePath(name);
    });
    for (const QString& path : paths) {
        const QFileInfo info(path);
        if (info.isDir()) {
            scanner_.SetScanPath(info.absoluteFilePath());
            if (!scanner_.ScanPath().isEmpty())
                scanner_.DoScan(5);
        } else if (info.isFile() && SupportedTypes::IsSupported(path)) {
            files << path;
        }
    }
    disconnect(connection);
    return files;
}

void ListFileDrops::addSlice() {
    if (state_.CurrentListName != listName_) {  // another playlist is shown now: not into that one
        pending_.clear();
        return;
    }
    for (int n = 0; n < RowsPerSlice && !pending_.isEmpty(); ++n)
        TrackRows::AddTrackRow(list_, list_.Count(), pending_.takeFirst());
    list_.Izmenenie = true;
    if (pending_.isEmpty())
        finish();
    else
        QTimer::singleShot(0, this, &ListFileDrops::addSlice);
}

void ListFileDrops::finish() {
    qint16 button = 0;
    emit list_.DataFilesDragDrop(nullptr, button);
}
