// Writes two tab sets in turn into the settings of the program folder given as its argument,
// for ever, as the close does: the test kills it at a moment of its choosing and reads what the
// settings file holds then. It prints "saving" once the first set is written.

#include "MainWindowState.h"
#include "PlaylistTabs.h"
#include "ProgramFolder.h"
#include "TabItem.h"
#include "TabManager.h"
#include "ucHyperListNG.h"

#include <QApplication>
#include <QDir>
#include <QWidget>

#include <cstdio>

namespace {
// A strip holding `captions`, the last one selected.
void fill(PlaylistTabs& tabs, const QStringList& captions) {
    for (const QString& caption : captions)
        tabs.Strip().InsertItem(caption)->SetSelected(true);
}
}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2)
        return 2;
    ProgramFolder::UseFolder(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(ProgramFolder::PlayListFolder());

    QWidget bandA, bandB;
    ucHyperListNG list;
    MainWindowState state;
    PlaylistTabs three(&bandA, list, state, {});
    PlaylistTabs five(&bandB, list, state, {});
    fill(three, {"Rock", "Jazz", "Folk"});
    fill(five, {"A", "B", "C", "D", "E"});
    for (bool first = true;; first = false) {
        three.SavePlayList();
        if (first) {
            std::puts("saving");
            std::fflush(stdout);
        }
        five.SavePlayList();
    }
}
