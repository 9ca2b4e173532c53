#pragma once
// The album art area of the information panel: the pictures of the ID3v2 tag of InfoPath, one
// at a time, scaled to fit; "<" and ">" browse them, "Add Picture" inserts one from an image file
// after the one shown, "Delete Picture" removes the one shown. The file work is modAlbumArt's.
//
// The panel keeps PictureIndex, PictureCount and CurrentPicture of the shared state. Loading
// recounts the file; the buttons adjust the counts without recounting. Errors while loading are
// ignored (the box stays cleared); an error of a button's file operation is shown to the user in
// a message box, and nothing has been written then.

#include <QObject>

#include <array>

class CmdBtn;
class PictureBox;
class QComboBox;
class QLabel;
class QWidget;
struct MainWindowState;

class AlbumArtPanel : public QObject {
    Q_OBJECT
public:
    // Builds the controls inside `panel` (the information panel), which owns them; `state`
    // outlives the panel.
    AlbumArtPanel(MainWindowState& state, QWidget* panel);

    // The English names of the 21 ID3v2 picture types; index = type code.
    static const std::array<const char*, 21> PictureTypeNames;

    // Controls, under their design names.
    PictureBox* picAlbumArt = nullptr;   // drawing surface of the picture shown
    QLabel* ImageAlbumArt = nullptr;     // placeholder over the box while no picture is shown
    QWidget* PicMP3Cont = nullptr;       // the picture controls; shown for MPEG layer 2 and 3 files
    QComboBox* cmbPictureType = nullptr; // type of the picture shown and of the next one added
    CmdBtn* cmdBefore = nullptr;         // "<": the previous picture
    CmdBtn* cmdNext = nullptr;           // ">": the next picture
    CmdBtn* cmdAddPicture = nullptr;     // inserts a picture from an image file
    CmdBtn* cmdDeletePicture = nullptr;  // removes the picture shown from the file
    QLabel* lblIndex = nullptr;          // "PictureIndex / PictureCount"

    // Recounts the pictures of InfoPath and shows the first one; nothing when InfoPath is empty.
    void LoadAlbumArt();
    // Draws CurrentPicture into picAlbumArt at the largest proportional size, centred.
    void DrawAlbumArt();
    // Blanks picAlbumArt.
    void ClearAlbumArt();
    // Shows the placeholder exactly while no picture is shown (PictureIndex below 1).
    void UpdatePlaceholder();

    // Shows the previous picture; nothing at the first.
    void cmdBefore_Click();
    // Shows the next picture; nothing at the last.
    void cmdNext_Click();
    // Asks for an image file and inserts it after the picture shown, with the selected type.
    void cmdAddPicture_Click();
    // Removes the picture shown and shows its predecessor, or the new first picture.
    void cmdDeletePicture_Click();

private:
    void createControls(QWidget* panel);
    void step(int delta);
    void addPicture(const QString& imagePath);
    void deletePicture();
    void showPicture(int n);
    void selectType(int type);
    void updateIndexCaption();
    template <typename Operation>
    void reportErrors(Operation operation);

    MainWindowState& state_;
};
