// The picture is taken out of the property bag first, so that every rectangle of the record can
// be checked against the picture's size while the record is read.
#include "SkinFile.h"

#include "BmpFile.h"
#include "ByteCursor.h"

namespace SkinFile {
namespace {

constexpr QByteArrayView PictureName = "skinpicture";
constexpr qsizetype ClassIdSize = 16;
// In a bag the class identifier is followed by a stream marker and the picture's byte count
// before the BMP; looking no further than this keeps a stray "BM" deep in the bag from being taken.
constexpr qsizetype BmpSearchWindow = 32;
constexpr qsizetype FaceNameSize = 32;
constexpr qsizetype DescriptionSize = 480;

// The character `index` of text stored with `width` bytes a character (2: UTF-16LE).
char16_t CharAt(QByteArrayView text, qsizetype index, int width) {
    const qsizetype at = index * width;
    return width == 1 ? uchar(text[at]) : char16_t(uchar(text[at]) | uchar(text[at + 1]) << 8);
}

bool StartsWithPictureName(QByteArrayView bytes, int width) {
    if (bytes.size() < PictureName.size() * width) return false;
    for (qsizetype i = 0; i < PictureName.size(); ++i)
        if (QChar(CharAt(bytes, i, width)).toLower() != QLatin1Char(PictureName[i])) return false;
    return true;
}

// Where the bytes after the picture property's name and its terminating NUL begin in `bag` (the
// name is matched in either letter case, as 8-bit or UTF-16LE text), or -1 without the name.
qsizetype AfterPictureName(QByteArrayView bag) {
    for (qsizetype at = 0; at < bag.size(); ++at)
        for (const int width : {1, 2})
            if (StartsWithPictureName(bag.sliced(at), width)) return at + (PictureName.size() + 1) * width;
    return -1;
}

// The skin picture kept in the property bag `bag`, or a null image.
QImage PictureInBag(QByteArrayView bag) {
    const qsizetype afterName = AfterPictureName(bag);
    const qsizetype from = afterName + ClassIdSize;
    if (afterName < 0 || from >= bag.size()) return {};
    const QByteArrayView window = bag.sliced(from, qMin(BmpSearchWindow, bag.size() - from));
    const qsizetype bmp = window.indexOf(QByteArrayView("BM"));
    return bmp < 0 ? QImage() : BmpFile::Decode(bag.sliced(from + bmp));
}

QByteArrayView UpToNul(QByteArrayView text) {
    const qsizetype nul = text.indexOf('\0');
    return nul < 0 ? text : text.first(nul);
}

// Whether [start, start + length) lies in [0, extent); in 64 bits, as the sum can pass int32.
bool Within(int64_t start, int64_t length, int64_t extent) {
    return start >= 0 && length >= 0 && start + length <= extent;
}

// Reads the record field by field; a field out of its range reads as zero and makes the whole
// record unsound.
class RecordReader {
public:
    RecordReader(QByteArrayView record, QSize picture) : cursor_(record), picture_(picture) {}

    Record ReadAll() {
        Record record;
        ReadFrame(record);
        ReadCaption(record);
        ReadMenu(record);
        ReadWindow(record);
        return record;
    }

    bool Sound() const { return sound_ && !cursor_.Overrun(); }

private:
    int32_t Int32() { return cursor_.Read<int32_t>(); }
    uint32_t Uint32() { return cursor_.Read<uint32_t>(); }

    // A window place or size, refused when negative or above `most`.
    int32_t Place(int32_t most = MaxPlace) {
        const int32_t value = Int32();
        if (value >= 0 && value <= most) return value;
        sound_ = false;
        return 0;
    }

    // A rectangle of the picture, refused when any of it lies outside the picture. All zero (a
    // piece left out) is an empty rectangle inside any picture.
    QRect Piece() {
        const int32_t x = Int32(), y = Int32(), width = Int32(), height = Int32();
        if (Within(x, width, picture_.width()) && Within(y, height, picture_.height()))
            return QRect(x, y, width, height);
        sound_ = false;
        return {};
    }

    FontRecord Font() {
        FontRecord font;
        font.height = Int32();
        font.width = Int32();
        font.escapement = Int32();
        font.orientation = Int32();
        font.weight = Int32();
        for (uint8_t* flag : {&font.italic, &font.underline, &font.strikeOut, &font.charSet, &font.outPrecision,
                              &font.clipPrecision, &font.quality, &font.pitchAndFamily})
            *flag = cursor_.Read<uint8_t>();
        font.faceName = UpToNul(cursor_.Bytes(FaceNameSize)).toByteArray();
        return font;
    }

    void ReadFrame(Record& record) {
        for (QRect& piece : record.active) piece = Piece();
        for (QRect& piece : record.inactive) piece = Piece();
        for (CaptionButton& button : record.buttons) {
            for (QRect& state : button.states) state = Piece();
            button.right = Place();
            button.top = Place();
        }
    }

    void ReadCaption(Record& record) {
        record.textLeft = Place();
        record.textTop = Place();
        record.textRight = Place();
        record.textHeight = Place();
        record.textActive = Uint32();
        record.textInactive = Uint32();
        record.captionFont = Font();
        cursor_.Skip(1);
        const int32_t alignment = Int32();
        record.alignment = alignment >= AlignLeft && alignment <= AlignRight ? alignment : AlignLeft;
        cursor_.Skip(2);
        const int32_t x = Place(), y = Place(), width = Place(MaxIconSize), height = Place(MaxIconSize);
        record.icon = QRect(x, y, width, height);
        cursor_.Skip(1);
    }

    void ReadMenu(Record& record) {
        for (QRect& piece : record.menu) piece = Piece();
        for (uint32_t& colour : record.menuText) colour = Uint32();
        record.menuFont = Font();
        cursor_.Skip(1 + 4);
        record.menuBackground = Int32();
    }

    void ReadWindow(Record& record) {
        record.dropShadow = cursor_.Read<uint16_t>();
        record.minimumWidth = Place();
        record.minimumHeight = Place();
        record.clientPicture = Piece();
        record.clientColour = Int32();
        record.transparent = Uint32();
        QByteArrayView description = UpToNul(cursor_.Bytes(DescriptionSize));
        while (description.endsWith(' ')) description.chop(1);
        record.description = description.toByteArray();
    }

    ByteCursor cursor_;
    QSize picture_;
    bool sound_ = true;
};

}  // namespace

QColor Colour(uint32_t stored) {
    if (stored == uint32_t(NoColour)) return {};
    return QColor(stored & 0xFF, (stored >> 8) & 0xFF, (stored >> 16) & 0xFF);
}

std::optional<Skin> Read(const QByteArray& bytes) {
    if (bytes.size() < PictureOffset || !bytes.startsWith(Signature)) return std::nullopt;
    Skin skin;
    skin.picture = PictureInBag(QByteArrayView(bytes).sliced(PictureOffset));
    if (skin.picture.isNull()) return std::nullopt;
    RecordReader reader(QByteArrayView(bytes).sliced(HeaderSize, RecordSize), skin.picture.size());
    skin.record = reader.ReadAll();
    if (!reader.Sound()) return std::nullopt;
    return skin;
}

}  // namespace SkinFile
