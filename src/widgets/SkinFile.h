#pragma once
// A window skin file: an 11-byte header ("SKIN#" and two numbers nobody reads), a 1,523-byte
// record of little-endian numbers (frame pieces, caption buttons, caption text box, colours, two
// font records, icon box, menu bar pieces and colours, minimum size, the multiple-document
// fields, a description) and the skin picture, a BMP file image kept inside a serialized
// property bag after the property name "skinpicture" and its class identifier.
//
// Reading checks every offset, size and rectangle against the bytes there really are: a skin
// whose pieces lie outside its picture, or whose picture is not a whole BMP (see BmpFile.h), is
// refused like one with a wrong signature. A piece may be empty (zero width or height) and then
// draws nothing; whoever repeats a piece across a window must not loop on its width or height.

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRect>

#include <array>
#include <cstdint>
#include <optional>

namespace SkinFile {

inline constexpr int HeaderSize = 11;
inline constexpr int RecordSize = 1523;
inline constexpr int PictureOffset = HeaderSize + RecordSize;  // where the property bag starts
inline constexpr char Signature[] = "SKIN#";
// The colour the frame pieces are cut out of the window with.
inline constexpr QRgb KeyColour = 0xFFFF00FF;
// A colour field holding this means "none" or "the system's own colour".
inline constexpr int32_t NoColour = -1;
// Largest window place or size a skin may state (caption text box, button places, icon place,
// minimum window size); the icon's width and height are further held to MaxIconSize.
inline constexpr int32_t MaxPlace = 16384;
inline constexpr int32_t MaxIconSize = 256;

// Frame pieces, in file order.
enum Piece {
    TopLeft, LeftBorder, BottomLeft,
    CaptionLeft, CaptionMiddle, CaptionRight,
    TopRight, RightBorder, BottomRight,
    BottomLeftEnd, BottomMiddle, BottomRightEnd,
    PieceCount
};
// Menu bar pieces A to I: the bar's ends and middle, the hot item's highlight, the pressed one's.
enum MenuPiece {
    BarLeft, BarMiddle, BarRight,
    HotLeft, HotMiddle, HotRight,
    PressedLeft, PressedMiddle, PressedRight,
    MenuPieceCount
};
enum Button { Minimize, Maximize, Restore, Close, ButtonCount };
// Pictures of a caption button: window active, pointer over it, pressed, window inactive.
enum ButtonState { Normal, Hot, Pressed, Inactive, ButtonStateCount };
enum MenuTextColour { MenuNormal, MenuHot, MenuPressed, MenuDisabled, MenuTextColourCount };
enum Alignment { AlignLeft = 0, AlignCentre = 1, AlignRight = 2 };

// A font record of the skin (the layout of a Windows LOGFONT with an 8-bit face name).
struct FontRecord {
    int32_t height = 0;  // negative: character height in pixels; positive: cell height
    int32_t width = 0;
    int32_t escapement = 0;
    int32_t orientation = 0;
    int32_t weight = 0;  // 400 normal, 700 bold
    uint8_t italic = 0;
    uint8_t underline = 0;
    uint8_t strikeOut = 0;
    uint8_t charSet = 0;
    uint8_t outPrecision = 0;
    uint8_t clipPrecision = 0;
    uint8_t quality = 0;
    uint8_t pitchAndFamily = 0;
    QByteArray faceName;  // up to the first NUL of the 32 bytes (all 32 when there is none)
};

struct CaptionButton {
    std::array<QRect, ButtonStateCount> states;
    int32_t right = 0;  // the button's left edge, measured leftwards from the window's right edge
    int32_t top = 0;
};

// Colours are as stored: red in the lowest byte, then green, then blue.
struct Record {
    std::array<QRect, PieceCount> active;
    std::array<QRect, PieceCount> inactive;
    std::array<CaptionButton, ButtonCount> buttons;
    int32_t textLeft = 0;   // from the window's left edge
    int32_t textTop = 0;
    int32_t textRight = 0;  // from the window's right edge to the text box's right side
    int32_t textHeight = 0;
    uint32_t textActive = 0;
    uint32_t textInactive = 0;
    FontRecord captionFont;
    int32_t alignment = AlignLeft;  // one of Alignment; anything else is read as AlignLeft
    QRect icon;  // place and size on the window
    std::array<QRect, MenuPieceCount> menu;
    std::array<uint32_t, MenuTextColourCount> menuText{};
    FontRecord menuFont;
    int32_t menuBackground = NoColour;
    uint16_t dropShadow = 0;
    int32_t minimumWidth = 0;
    int32_t minimumHeight = 0;
    QRect clientPicture;  // multiple-document frame: picture tiled over the client area; empty = none
    int32_t clientColour = NoColour;
    uint32_t transparent = 0;
    QByteArray description;  // up to the first NUL, trailing blanks removed
};

struct Skin {
    Record record;
    QImage picture;  // the skin picture as QImage::Format_RGB32, so pixels compare exactly with KeyColour
};

// The colour a record field stands for; an invalid QColor for NoColour.
QColor Colour(uint32_t stored);

// The skin in `bytes`, or nothing when they are not a whole, consistent skin file.
std::optional<Skin> Read(const QByteArray& bytes);

}  // namespace SkinFile
