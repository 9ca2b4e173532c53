#pragma once
// A stand-in for the main window's top band in the equalizer and analyser tests: a real window
// with the analyser board, the wheel receiver wired to the overlay state as the main window wires
// it, and the shared state, in a temporary program folder.

#include "MainWindowState.h"
#include "Mscloll.h"
#include "PictureBox.h"
#include "TempProgramFolder.h"

#include <QDir>
#include <QWidget>

struct PanelHost {
    TempProgramFolder folder;
    QWidget window;
    MainWindowState state;
    PictureBox* Board = new PictureBox(&window);
    Mscloll* Mscloll1 = new Mscloll(&window);

    explicit PanelHost(int boardWidth = 887) {
        QDir().mkpath(ProgramFolder::DataFolder());  // made at start before any setting is written
        window.resize(boardWidth + 42, 600);
        Board->setGeometry(21, 10, boardWidth, 76);
        Mscloll1->setGeometry(-40, -40, 20, 20);
        QObject::connect(Mscloll1, &Mscloll::OverlayTextChanged, &window,
                         [this](const QString& text) { state.OverlayText = text; });
        QObject::connect(Mscloll1, &Mscloll::OverlayColorChanged, &window,
                         [this](const QColor& color) { state.OverlayColor = color.rgb() & 0xFFFFFF; });
    }
};
