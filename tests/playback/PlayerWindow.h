#pragma once
// A main window for the tests of playback, the knobs and the keyboard commands: started as the
// entry routine starts it, in its own temporary program folder, with a playlist of real files.

#include "Fixtures.h"
#include "StartedWindow.h"
#include "TempProgramFolder.h"
#include "frmMainCentr.h"
#include "modBass.h"
#include "ucHyperListNG.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QStringList>
#include <QTreeView>
#include <QtTest>

#include <memory>

namespace PlayerTest {

// Replaces the rows of the list shown by one row per path (the path in column 3).
inline void FillList(frmMainCentr& window, const QStringList& paths) {
    ucHyperListNG& list = *window.ucHyperListNG1;
    list.ClearList();
    for (int row = 0; row < paths.size(); ++row) {
        list.ItemAdd(row, QString(), QFileInfo(paths[row]).fileName(), 0, 0);
        list.SubItemsAdd(row, 3, paths[row]);
    }
}

// A fresh program folder, and a folder for the audio files of one test case.
struct Folders {
    TempProgramFolder program;
    QTemporaryDir audio;
};

// Replaces `folders` by fresh ones. The old ones go first: the end of a program folder unsets
// the program's folder, which would undo the new one.
inline void Renew(std::unique_ptr<Folders>& folders) {
    folders.reset();
    folders = std::make_unique<Folders>();
}

// A stereo WAV tone of `seconds` in `folder`; empty when ffmpeg failed.
inline QString Tone(const QString& folder, const QString& name, double seconds, double hz = 1000) {
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".wav");
    Fixtures::ToneSpec spec;
    spec.seconds = seconds;
    spec.hz = hz;
    return Fixtures::EncodeTone(path, spec) ? path : QString();
}

// A long mono WAV tone at 8 kHz in `folder` (small on disk); empty when ffmpeg failed.
inline QString LongTone(const QString& folder, const QString& name, double seconds) {
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".wav");
    Fixtures::ToneSpec spec;
    spec.seconds = seconds;
    spec.rate = 8000;
    spec.channels = 1;
    return Fixtures::EncodeTone(path, spec) ? path : QString();
}

// Double-clicks `row` of the list with the mouse.
inline void DoubleClickRow(frmMainCentr& window, int row) {
    auto* view = window.ucHyperListNG1->findChild<QTreeView*>();
    window.ucHyperListNG1->ItemEnsureVisible(row);
    const QPoint centre = view->visualRect(view->model()->index(row, 0)).center();
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, centre);
}

// Clicks a CmdBtn as a user does: on its caption, which takes the mouse.
inline void ClickButton(QWidget* button) {
    auto* caption = button->findChild<QWidget*>(QStringLiteral("BTNCaption"));
    QTest::mouseClick(caption, Qt::LeftButton, {}, caption->rect().center());
}

// The heard position of the loaded channel, in seconds.
inline double HeardSeconds(const frmMainCentr& window) {
    const modBass::DWORD handle = window.state.StreamHandle;
    return modBass::ChannelBytes2Seconds(handle, modBass::ChannelGetPosition(handle, modBass::PosByte));
}

}  // namespace PlayerTest
