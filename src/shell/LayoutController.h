#pragma once
// Lays out the main window after every size change and opens and closes the information panel.

class frmMainCentr;
struct LayoutInput;

class LayoutController {
public:
    explicit LayoutController(frmMainCentr& window) : window_(window) {}

    // The layout step: the bands that follow the width, and the playlist below the panel.
    void Form_Resize();
    // Toolbar button 0: closes an open information panel, opens a closed one.
    void ToggleInfoPanel();
    // True when the information panel is open (taller than 1 pixel).
    bool InfoPanelOpen() const;

private:
    LayoutInput currentInput() const;
    void moveList();

    frmMainCentr& window_;
};
