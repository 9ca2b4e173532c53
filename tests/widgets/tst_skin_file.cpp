// The skin file reader on the built-in skin and on altered copies of it: the built-in record and
// picture, the picture found whatever the spelling of its property name or the layout of its BMP,
// sound but unusual fields, and refusal of files whose header, picture, rectangles or window
// places do not hold up.

#include "BmpFile.h"
#include "SkinFile.h"

#include <QBuffer>
#include <QFile>
#include <QTest>
#include <QtEndian>

#include <initializer_list>

using namespace SkinFile;

namespace {

// Where fields lie in a skin file.
constexpr int FramePieces = 11;  // 12 active pieces, then 12 inactive ones, 16 bytes each
constexpr int Buttons = 395;     // 72 bytes a button: its 4 state pieces, then its place
constexpr int TextBox = 683;
constexpr int CaptionFaceName = 707 + 28;
constexpr int AlignmentField = 768;
constexpr int IconBox = 774;
constexpr int MenuPieces = 791;
constexpr int MinimumSize = 1022;
constexpr int ClientPicture = 1030;
constexpr int Description = 1054;
// In the built-in file's property bag: the name after four numbers, the BMP after the name, the
// class identifier, the stream marker and the picture's byte count.
constexpr int BagName = PictureOffset + 16;
constexpr int Bmp = PictureOffset + 64;
// In the built-in BMP.
constexpr int BmpSize = Bmp + 2, BmpPixelsStart = Bmp + 10, BmpHeight = Bmp + 22, BmpPlanes = Bmp + 26,
              BmpBits = Bmp + 28, BmpCompression = Bmp + 30, BmpImportantColours = Bmp + 50;
constexpr int BmpHeadersSize = 54, BmpRowBytes = 648, BmpRows = 112;

int PieceField(int piece) { return FramePieces + 16 * piece; }
int InactivePieceField(int piece) { return PieceField(PieceCount + piece); }
int ButtonPieceField(int button, int state) { return Buttons + 72 * button + 16 * state; }
int ButtonPlaceField(int button) { return Buttons + 72 * button + 64; }
int MenuPieceField(int piece) { return MenuPieces + 16 * piece; }

QByteArray BuiltIn() {
    QFile file(QStringLiteral(":/SKIN/DEFAULT"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// `bytes` with `values` written as 32-bit little-endian numbers one after another from `offset`.
QByteArray With(QByteArray bytes, int offset, std::initializer_list<int64_t> values) {
    for (const int64_t value : values) {
        qToLittleEndian(uint32_t(value), bytes.data() + offset);
        offset += 4;
    }
    return bytes;
}

QByteArray WithBytes(QByteArray bytes, int offset, const QByteArray& replacement) {
    return bytes.replace(offset, replacement.size(), replacement);
}

// The built-in file with `picture`, saved as a BMP, in place of its own.
QByteArray WithPicture(const QImage& picture) {
    QByteArray bmp;
    QBuffer device(&bmp);
    device.open(QIODevice::WriteOnly);
    picture.save(&device, "BMP");
    return BuiltIn().left(Bmp) + bmp;
}

// A BMP of one pixel whose row is stated to start at `pixelsStart`, cut to `size` bytes: 32 bits a
// pixel with the three bit field masks after its header, or 8 bits with two palette colours there.
QByteArray OnePixelBmp(int bits, int pixelsStart, int size) {
    // The size, reserved word, row start, header size, width, height, planes and bits a pixel.
    const QByteArray bmp = With("BM" + QByteArray(68, '\0'), 2, {size, 0, pixelsStart, 40, 1, 1, 1 | bits << 16});
    if (bits == 32) return With(With(bmp, 30, {3}), 54, {0xFF0000, 0xFF00, 0xFF}).left(size);
    return With(With(bmp, 46, {2}), 54, {0x000000, 0xFFFFFF}).left(size);
}

// The built-in picture in 256 colours, as Qt decodes it straight from the built-in BMP.
QImage EightBitPicture() {
    return QImage::fromData(BuiltIn().mid(Bmp), "BMP").convertToFormat(QImage::Format_Indexed8);
}

// The built-in file with its BMP's rows stored top-down, as a negative height says.
QByteArray WithTopDownRows() {
    const QByteArray skin = BuiltIn();
    QByteArray flipped = skin;
    const int pixels = Bmp + BmpHeadersSize;
    for (int row = 0; row < BmpRows; ++row)
        flipped.replace(pixels + row * BmpRowBytes, BmpRowBytes,
                        skin.mid(pixels + (BmpRows - 1 - row) * BmpRowBytes, BmpRowBytes));
    return With(flipped, BmpHeight, {-BmpRows});
}

QByteArray Utf16(QByteArrayView text) {
    QByteArray out;
    for (const char c : text) out.append(c).append('\0');
    return out;
}

// How many pixels of `piece` hold the key colour.
int KeyPixels(const QImage& picture, const QRect& piece) {
    int count = 0;
    for (int y = piece.top(); y <= piece.bottom(); ++y)
        for (int x = piece.left(); x <= piece.right(); ++x)
            count += picture.pixel(x, y) == KeyColour;
    return count;
}

}  // namespace

class TestSkinFile : public QObject {
    Q_OBJECT

private slots:
    void readsTheBuiltInRecord() {
        const QByteArray bytes = BuiltIn();
        QCOMPARE(bytes.size(), 74232);
        const std::optional<Skin> skin = Read(bytes);
        QVERIFY(skin);
        const Record& record = skin->record;
        const QRect frame[PieceCount] = {{6, 0, 5, 31},    {6, 31, 5, 76},   {6, 107, 5, 5},   {11, 0, 6, 31},
                                         {17, 0, 91, 31},  {108, 0, 97, 31}, {205, 0, 5, 31},  {205, 31, 5, 76},
                                         {205, 107, 5, 5}, {11, 107, 5, 5},  {16, 107, 184, 5}, {200, 107, 5, 5}};
        for (int piece = 0; piece < PieceCount; ++piece) {
            QCOMPARE(record.active[piece], frame[piece]);
            QCOMPARE(record.inactive[piece], frame[piece]);
        }
        const QPoint places[ButtonCount] = {{67, 9}, {45, 9}, {45, 9}, {24, 9}};
        for (int button = 0; button < ButtonCount; ++button) {
            for (int state = 0; state < ButtonStateCount; ++state)
                QCOMPARE(record.buttons[button].states[state], QRect(14 + state * 19, 33 + button * 17, 18, 16));
            QCOMPARE(QPoint(record.buttons[button].right, record.buttons[button].top), places[button]);
        }
        const int menuLefts[MenuPieceCount] = {100, 103, 123, 130, 133, 153, 160, 163, 183};
        for (int piece = 0; piece < MenuPieceCount; ++piece)
            QCOMPARE(record.menu[piece], QRect(menuLefts[piece], 33, piece % 3 == 1 ? 20 : 3, 19));
        QCOMPARE(QList<int32_t>({record.textLeft, record.textTop, record.textRight, record.textHeight}),
                 QList<int32_t>({39, 1, 104, 24}));
        QCOMPARE(record.alignment, AlignCentre);
        QCOMPARE(record.icon, QRect(13, 5, 16, 16));
        QCOMPARE(QSize(record.minimumWidth, record.minimumHeight), QSize(77, 225));
        QCOMPARE(record.dropShadow, uint16_t(0));
        QVERIFY(record.clientPicture.isNull());
        QCOMPARE(record.description, QByteArray("Zarno dark frame"));
    }

    // Colours are stored red in the lowest byte; NoColour stands for none.
    void readsTheBuiltInColours() {
        const std::optional<Skin> skin = Read(BuiltIn());
        QVERIFY(skin);
        const Record& record = skin->record;
        QCOMPARE(Colour(record.textActive), QColor(255, 255, 255));
        QCOMPARE(Colour(record.textInactive), QColor(192, 192, 192));
        const QColor menuText[MenuTextColourCount] = {QColor(0, 0, 0), QColor(255, 255, 255), QColor(151, 75, 0),
                                                      QColor(136, 136, 136)};
        for (int colour = 0; colour < MenuTextColourCount; ++colour)
            QCOMPARE(Colour(record.menuText[colour]), menuText[colour]);
        QCOMPARE(Colour(uint32_t(record.menuBackground)), QColor(129, 129, 129));
        QCOMPARE(record.clientColour, NoColour);
        QVERIFY(!Colour(uint32_t(record.clientColour)).isValid());
        QCOMPARE(Colour(record.transparent), QColor(255, 0, 255));
    }

    void readsTheBuiltInFonts() {
        const std::optional<Skin> skin = Read(BuiltIn());
        QVERIFY(skin);
        for (const FontRecord* font : {&skin->record.captionFont, &skin->record.menuFont}) {
            QCOMPARE(font->height, -11);
            QCOMPARE(font->weight, 400);
            QCOMPARE(int(font->charSet), 204);
            QCOMPARE(font->faceName, QByteArray("MS Sans Serif"));
            const QList<int> rest = {font->width,     font->escapement,   font->orientation,  font->italic,
                                     font->underline, font->strikeOut,    font->outPrecision, font->clipPrecision,
                                     font->quality,   font->pitchAndFamily};
            QCOMPARE(rest, QList<int>(rest.size(), 0));
        }
    }

    // The key colour shows only where the outline is cut at the top corners, and each caption
    // button looks different in each of its states.
    void readsTheBuiltInPicture() {
        const std::optional<Skin> skin = Read(BuiltIn());
        QVERIFY(skin);
        const QImage& picture = skin->picture;
        const Record& record = skin->record;
        QCOMPARE(picture.size(), QSize(216, 112));
        QCOMPARE(picture.format(), QImage::Format_RGB32);
        QCOMPARE(picture.pixel(6, 0), KeyColour);
        QCOMPARE(picture.pixel(209, 0), KeyColour);
        QVERIFY(picture.pixel(9, 0) != KeyColour);
        for (int piece = 0; piece < PieceCount; ++piece)
            QCOMPARE(KeyPixels(picture, record.active[piece]), piece == TopLeft || piece == TopRight ? 5 : 0);
        for (const QRect& piece : record.menu) QCOMPARE(KeyPixels(picture, piece), 0);
        for (const CaptionButton& button : record.buttons)
            for (int state = 0; state < ButtonStateCount; ++state) {
                QCOMPARE(KeyPixels(picture, button.states[state]), 0);
                for (int other = state + 1; other < ButtonStateCount; ++other)
                    QVERIFY(picture.copy(button.states[state]) != picture.copy(button.states[other]));
            }
    }

    void findsThePictureInAnyLayout_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QImage>("picture");
        const QByteArray builtIn = BuiltIn();
        const QImage picture = QImage::fromData(builtIn.mid(Bmp), "BMP").convertToFormat(QImage::Format_RGB32);
        const QImage palette = EightBitPicture();
        QList<QRgb> seventeen{KeyColour};
        for (int grey = 0; grey < 16; ++grey) seventeen << qRgb(grey * 17, grey * 17, grey * 17);
        const QImage shortPalette = picture.convertToFormat(QImage::Format_Indexed8, seventeen);
        QTest::newRow("name in UTF-16 capitals") << WithBytes(builtIn, BagName, Utf16("SKINPICTURE")) << picture;
        QTest::newRow("name as 8-bit text")
            << WithBytes(builtIn, BagName, QByteArray("SkinPicture").leftJustified(24, '\0')) << picture;
        QTest::newRow("rows stored top-down") << WithTopDownRows() << picture;
        QTest::newRow("256-colour palette") << WithPicture(palette) << palette.convertToFormat(QImage::Format_RGB32);
        QTest::newRow("17 of 256 colours, none stated important")
            << With(WithPicture(shortPalette), BmpImportantColours, {0})
            << shortPalette.convertToFormat(QImage::Format_RGB32);
    }
    void findsThePictureInAnyLayout() {
        QFETCH(QByteArray, bytes);
        QFETCH(QImage, picture);
        const std::optional<Skin> skin = Read(bytes);
        QVERIFY(skin);
        QCOMPARE(skin->picture, picture);
    }

    void refusesDamagedFiles_data() {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray b = BuiltIn();
        const int64_t bmpBytesLeft = b.size() - Bmp;
        QTest::newRow("wrong signature") << WithBytes(b, 0, "SKIN$");
        QTest::newRow("header cut short") << b.left(8);
        QTest::newRow("record cut short") << b.left(1000);
        QTest::newRow("no property bag") << b.left(PictureOffset);
        QTest::newRow("no picture name") << WithBytes(b, BagName, "x");
        QTest::newRow("no BMP after the name") << WithBytes(b, Bmp, "XX");
        QTest::newRow("bag ends inside the class identifier") << b.left(Bmp - 16);
        QTest::newRow("BMP size past the file") << With(b, BmpSize, {bmpBytesLeft + 1});
        QTest::newRow("BMP size of 4 GB") << With(b, BmpSize, {0xFFFFFFFF});
        QTest::newRow("BMP size below its headers") << With(b, BmpSize, {20});
        QTest::newRow("BMP rows cut short") << With(b.left(Bmp + 1000), BmpSize, {1000});
        QTest::newRow("BMP pixel offset leaves a row outside") << With(b, BmpPixelsStart, {BmpHeadersSize + 4});
        QTest::newRow("BMP run-length coded") << With(WithPicture(EightBitPicture()), BmpCompression, {1});
        QTest::newRow("BMP of 13 bits a pixel") << WithBytes(b, BmpBits, QByteArray("\x0D\x00", 2));
        QTest::newRow("BMP without planes, which Qt refuses") << WithBytes(b, BmpPlanes, QByteArray(2, '\0'));
        QTest::newRow("negative piece width") << With(b, PieceField(CaptionMiddle) + 8, {-1});
        QTest::newRow("piece whose right edge passes the int32 limit")
            << With(b, PieceField(TopLeft), {0x7FFFFFF0, 0, 0x20});
        QTest::newRow("piece past the right edge") << With(b, PieceField(BottomRight), {212});
        QTest::newRow("piece past the bottom") << With(b, PieceField(BottomMiddle) + 4, {108});
        QTest::newRow("inactive piece of negative height") << With(b, InactivePieceField(RightBorder) + 12, {-76});
        QTest::newRow("button picture past the right edge") << With(b, ButtonPieceField(Close, Inactive), {199});
        QTest::newRow("menu piece past the right edge") << With(b, MenuPieceField(PressedRight), {214});
        QTest::newRow("client picture past the right edge") << With(b, ClientPicture, {0, 0, 217, 1});
        QTest::newRow("negative button place") << With(b, ButtonPlaceField(Close), {-1});
        QTest::newRow("text box beyond the place limit") << With(b, TextBox + 8, {MaxPlace + 1});
        QTest::newRow("icon wider than an icon may be") << With(b, IconBox + 8, {MaxIconSize + 1});
        QTest::newRow("negative minimum height") << With(b, MinimumSize + 4, {-1});
    }
    void refusesDamagedFiles() {
        QFETCH(QByteArray, bytes);
        QVERIFY(!Read(bytes));
    }

    // Qt reads a BMP's rows from where the file says they start, or straight after the palette or
    // the masks when that start lies inside them: the rows must fit the file either way.
    void takesABmpOnlyWithAllItsRows_data() {
        QTest::addColumn<QByteArray>("bmp");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("32-bit, row after the masks") << OnePixelBmp(32, 66, 70) << true;
        QTest::newRow("32-bit, row stated inside the masks, file 2 bytes short") << OnePixelBmp(32, 54, 68) << false;
        QTest::newRow("8-bit, row after the palette") << OnePixelBmp(8, 62, 66) << true;
        QTest::newRow("8-bit, row stated inside the palette, file 2 bytes short") << OnePixelBmp(8, 54, 64) << false;
        QTest::newRow("8-bit, row stated inside the palette, file long enough") << OnePixelBmp(8, 54, 66) << true;
    }
    void takesABmpOnlyWithAllItsRows() {
        QFETCH(QByteArray, bmp);
        QFETCH(bool, accepted);
        QCOMPARE(!BmpFile::Decode(bmp).isNull(), accepted);
    }

    // Empty pieces, pieces on the picture's edge, places at their limits, a face name filling its
    // field, an unknown alignment and a description ended by a NUL.
    void acceptsUnusualButSoundFields() {
        QByteArray bytes = BuiltIn();
        bytes = With(bytes, PieceField(BottomMiddle) + 8, {0});
        bytes = With(bytes, PieceField(BottomRight), {211});
        bytes = With(bytes, ClientPicture, {200, 100, 16, 12});
        bytes = With(bytes, IconBox, {MaxPlace, MaxPlace, MaxIconSize, MaxIconSize});
        bytes = With(bytes, TextBox + 8, {MaxPlace});
        bytes = With(bytes, AlignmentField, {7});
        bytes = WithBytes(bytes, CaptionFaceName, QByteArray(32, 'A'));
        bytes = WithBytes(bytes, Description, QByteArray("odd  \0tail", 10));
        const std::optional<Skin> skin = Read(bytes);
        QVERIFY(skin);
        const Record& record = skin->record;
        QCOMPARE(record.active[BottomMiddle], QRect(16, 107, 0, 5));
        QCOMPARE(record.active[BottomRight], QRect(211, 107, 5, 5));
        QCOMPARE(record.clientPicture, QRect(200, 100, 16, 12));
        QCOMPARE(record.icon, QRect(MaxPlace, MaxPlace, MaxIconSize, MaxIconSize));
        QCOMPARE(record.textRight, MaxPlace);
        QCOMPARE(record.alignment, AlignLeft);
        QCOMPARE(record.captionFont.faceName, QByteArray(32, 'A'));
        QCOMPARE(record.menuFont.faceName, QByteArray("MS Sans Serif"));
        QCOMPARE(record.description, QByteArray("odd"));
    }

    // A small file can state a huge 1-bit picture; its pixels are held to BmpFile::MaxPixels.
    void limitsThePictureSize_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("accepted");
        const int height = 2048;
        QTest::newRow("at the limit") << QSize(int(BmpFile::MaxPixels / height), height) << true;
        QTest::newRow("one column more") << QSize(int(BmpFile::MaxPixels / height) + 1, height) << false;
    }
    void limitsThePictureSize() {
        QFETCH(QSize, size);
        QFETCH(bool, accepted);
        QImage picture(size, QImage::Format_Mono);
        picture.fill(1);
        const std::optional<Skin> skin = Read(WithPicture(picture));
        QCOMPARE(skin.has_value(), accepted);
        if (accepted) QCOMPARE(skin->picture.size(), size);
    }
};

QTEST_MAIN(TestSkinFile)
#include "tst_skin_file.moc"
