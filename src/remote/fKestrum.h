#pragma once
// The remote settings window "Kestrum": switches the remote on, sets the daemon's host and port
// and the press delay, and learns the remote's buttons: the user clicks a cell and presses a
// button, whose name the window receives from the remote client library and puts into the cell.
//
// While it is open the library's connection belongs to this window; it connects to the stored
// host and port (those of the daemon the remote will use) and closes the connection again when
// it closes. Closing, by any means, writes every box to the settings file.

#include "RemoteCells.h"

#include <QColor>
#include <QDialog>

#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

class fKestrum : public QDialog {
    Q_OBJECT
public:
    // The background of the cell that has the focus, RGB(199, 254, 202).
    static inline const QColor FocusColor{199, 254, 202};

    // Builds the window, fills it from the settings and connects the library for learning.
    explicit fKestrum(QWidget* parent = nullptr);
    ~fKestrum() override;

    QCheckBox* Check1 = nullptr;                                   // "Использовать пульт"
    QLineEdit* txtHost = nullptr;                                  // the daemon's host
    QLineEdit* txtPort = nullptr;                                  // the daemon's port
    std::array<QLineEdit*, RemoteCells::Count> txtComandPult{};    // the learned button of each cell
    std::array<QLabel*, RemoteCells::Count> LabelHelp{};           // each cell's caption
    QComboBox* Combo1 = nullptr;                                   // the press delay, items 1 to 9
    QLabel* Image1 = nullptr;                                      // the window's picture
    QLabel* Label1 = nullptr;                                      // the four help lines

    // The cell that last had the focus; learned names go into it.
    int16_t SelectedCell() const { return selectedCell_; }
    // Puts a reported button name into the selected cell.
    void LearnButton(const QString& name);

    // Closing by any means: closes the connection and writes the settings.
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void loadSettings();
    void connectForLearning();
    void selectCell(int cell);
    void writeSettings() const;
    static void ButtonArrived(const char* name, int32_t length);

    // The open window that receives the library's callback.
    static inline fKestrum* learning_ = nullptr;

    int16_t selectedCell_ = 0;
    bool closed_ = false;
};
