#include "PlaylistFile.h"

#include "Windows1251.h"

#include <QString>
#include <algorithm>
#include <array>
#include <cstring>

namespace PlaylistFile {
namespace {

constexpr char Nul = '\x00';
constexpr char Soh = '\x01';
constexpr int ColumnCount = 4;  // title, artist, duration, path
constexpr int NumberFields = 2;  // current row, last visible row

QByteArray tail(int32_t current, int32_t lastVisible) {
    return Soh + QByteArray::number(current) + Soh + QByteArray::number(lastVisible) + "\r\n";
}

bool isAscii(QByteArrayView bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
}

// Writes the Windows-1251 bytes of the UTF-8 text `cell` to `out` and returns the end of them;
// nullptr when a character does not fit the code page. ASCII is the same in both.
char* encodeWindows1251(QByteArrayView cell, char* out) {
    if (isAscii(cell)) {
        if (!cell.isEmpty())
            std::memcpy(out, cell.data(), size_t(cell.size()));
        return out + cell.size();
    }
    const QString text = QString::fromUtf8(cell);
    return Windows1251::Encode(text, out) ? out + text.size() : nullptr;
}

// The Windows-1251 bytes, or nothing when a text does not fit. A character is never longer in
// the code page than in UTF-8, so the UTF-8 sizes bound the record, which is filled in place.
std::optional<QByteArray> composeWindows1251(std::span<const clsListItem> rows, const QByteArray& end) {
    // Per row the marker and a SOH before each column, and a NUL between rows.
    qsizetype bound = end.size() + qsizetype(rows.size()) * (1 + ColumnCount + 1);
    for (const clsListItem& row : rows)
        for (int column = 0; column < ColumnCount; ++column)
            bound += row.CellUtf8(column).size();
    QByteArray out(bound, Qt::Uninitialized);
    char* p = out.data();
    for (const clsListItem& row : rows) {
        if (p != out.data())
            *p++ = Nul;
        *p++ = '0';
        for (int column = 0; column < ColumnCount; ++column) {
            *p++ = Soh;
            p = encodeWindows1251(row.CellUtf8(column), p);
            if (!p)
                return std::nullopt;
        }
    }
    std::memcpy(p, end.constData(), end.size());
    out.truncate(p + end.size() - out.data());
    return out;
}

QByteArray composeUtf8(std::span<const clsListItem> rows, const QByteArray& end) {
    QByteArray out = Utf8Mark.toByteArray();
    for (const clsListItem& row : rows) {
        if (out.size() > Utf8Mark.size())
            out += Nul;
        out += '0';
        for (int column = 0; column < ColumnCount; ++column)
            out += Soh + row.CellUtf8(column).toByteArray();
    }
    return out + end;
}

// Calls `each` with every piece of `bytes` between the separators `separator`, in order; bytes
// without a separator are one piece.
template <typename Each>
void forEachPiece(QByteArrayView bytes, char separator, Each each) {
    const char* begin = bytes.data();
    const char* const end = begin + bytes.size();
    for (;;) {
        const auto* found = static_cast<const char*>(std::memchr(begin, separator, end - begin));
        if (!found) {
            each(QByteArrayView(begin, end - begin));
            return;
        }
        each(QByteArrayView(begin, found - begin));
        begin = found + 1;
    }
}

// A decimal integer with blanks, CR and LF around it; anything else is not one.
std::optional<int32_t> readInteger(QByteArrayView field) {
    bool ok = false;
    const int value = field.trimmed().toInt(&ok, 10);
    return ok ? std::optional<int32_t>(value) : std::nullopt;
}

// The SOH-separated fields of a record: the first seven are all a record can use.
struct Fields {
    std::array<QByteArrayView, 1 + ColumnCount + NumberFields> field{};
    int count = 0;

    explicit Fields(QByteArrayView record) {
        forEachPiece(record, Soh, [this](QByteArrayView piece) {
            if (count < int(field.size()))
                field[count] = piece;
            ++count;
        });
    }
    QByteArrayView at(int i) const { return i < count ? field[i] : QByteArrayView(); }
};

clsListItem makeRow(int32_t index, const Fields& fields, bool utf8) {
    clsListItem row;
    row.SetSubItemCount(2);
    if (fields.at(0) != "0")
        return row;
    row.Index = index;
    // The columns as UTF-8: ASCII (and a UTF-8 file) as it stands, other Windows-1251 text converted.
    std::array<QByteArray, ColumnCount> converted;
    std::array<QByteArrayView, ColumnCount> cells;
    for (int column = 0; column < ColumnCount; ++column) {
        const QByteArrayView bytes = fields.at(1 + column);
        if (utf8 || isAscii(bytes)) {
            cells[column] = bytes;
            continue;
        }
        converted[column] = Windows1251::Decode(bytes).toUtf8();
        cells[column] = converted[column];
    }
    row.SetCellsUtf8(cells);
    return row;
}

}  // namespace

QByteArray Compose(std::span<const clsListItem> rows, int32_t current, int32_t lastVisible) {
    const QByteArray end = tail(current, lastVisible);
    if (std::optional<QByteArray> bytes = composeWindows1251(rows, end))
        return *std::move(bytes);
    return composeUtf8(rows, end);
}

Content Parse(QByteArrayView bytes) {
    Content content;
    const bool utf8 = bytes.startsWith(Utf8Mark);
    if (utf8)
        bytes = bytes.sliced(Utf8Mark.size());
    if (bytes.isEmpty())
        return content;
    content.rows.reserve(bytes.count(Nul) + 1);
    QByteArrayView last;
    forEachPiece(bytes, Nul, [&](QByteArrayView record) {
        content.rows.push_back(makeRow(int32_t(content.rows.size()), Fields(record), utf8));
        last = record;
    });
    if (content.rows.size() >= 2) {
        const Fields fields(last);
        content.current = readInteger(fields.at(1 + ColumnCount));
        content.lastVisible = readInteger(fields.at(2 + ColumnCount));
    }
    return content;
}

}  // namespace PlaylistFile
