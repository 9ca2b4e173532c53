#pragma once
// The information panel PicBootBar: the heading "Общая информация" and the text TxtTagsIno with
// the tags and technical data of one playlist row. The album art controls of the same panel
// (picAlbumArt, ImageAlbumArt, PicMP3Cont) belong to the album art panel; they are found among
// the panel's children by those names, and the panel leaves the area from ArtAreaLeft rightwards
// to them.

#include <QString>

#include <cstdint>
#include <functional>

class QLabel;
class QWidget;
class ucHyperListNG;
struct MainWindowState;

class TrackInfoPanel {
public:
    // Where the album art area begins, in pixels from the panel's left edge.
    static constexpr int ArtAreaLeft = 390;

    // Puts the heading and the text into `panel`. `loadAlbumArt` refreshes the art from InfoPath.
    TrackInfoPanel(QWidget& panel, ucHyperListNG& list, MainWindowState& state,
                   std::function<void()> loadAlbumArt);

    QLabel* Heading = nullptr;     // "Общая информация"
    QLabel* TxtTagsIno = nullptr;  // the tag lines, the quality, position and size lines

    // Shows TxtTagsIno when the list has a row, hides it otherwise.
    void ShowTextWhenListHasRows();
    // Fills the panel for row `index` of the list; with the panel closed only the text's
    // visibility follows the list. A row outside the list changes nothing more.
    void ShowTrackInfo(int32_t index);

private:
    void showMissingFile();
    QWidget* artControl(const char* name) const;

    QWidget& panel_;
    ucHyperListNG& list_;
    MainWindowState& state_;
    std::function<void()> loadAlbumArt_;
};
