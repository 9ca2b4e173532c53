#pragma once
// The playlist file (".datl"): one record of all rows, no header, no row count, no escaping.
//
//   file = ROW0 NUL ROW1 NUL ... NUL ROWn-1 SOH CURRENT SOH LASTVISIBLE CR LF
//   ROW  = "0" SOH TITLE SOH ARTIST SOH DURATION SOH PATH
//
// NUL is the byte 0x00 and SOH 0x01; TITLE is a row's text, ARTIST, DURATION and PATH its
// sub-items 1 to 3; CURRENT and LASTVISIBLE are decimal integers. Texts are Windows-1251, one
// byte per character, and a text holding NUL or SOH cannot be stored.
//
// A list with a text that Windows-1251 cannot hold (letters of other scripts in a path) is
// written in UTF-8 instead, the same layout behind the UTF-8 byte order mark EF BB BF, so no
// character turns into '?' and no row loses its file. A file in the Windows-1251 layout always
// begins with the marker "0" of its first row, never with that mark, so every such file still
// reads as before; lists that fit Windows-1251 are written byte for byte in it.

#include "clsListItem.h"

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace PlaylistFile {

// The UTF-8 byte order mark that opens a file written in UTF-8.
inline constexpr QByteArrayView Utf8Mark("\xEF\xBB\xBF", 3);

// What a file holds. The two numbers come from fields 5 and 6 of the last record, read only when
// there are two or more records, and are absent when missing or not a decimal integer.
struct Content {
    std::vector<clsListItem> rows;       // one per record, in file order
    std::optional<int32_t> current;      // the current row stored
    std::optional<int32_t> lastVisible;  // the last row that was visible
};

// The file bytes for `rows` (at least one) with the current row and the last visible row.
QByteArray Compose(std::span<const clsListItem> rows, int32_t current, int32_t lastVisible);

// The rows of file bytes: one per NUL-separated record (none for empty bytes). A record whose
// first SOH-separated field is "0" gives a row with its text and sub-items 1 to 3 from fields 1
// to 4 (a missing field reads as ""); any other record gives a blank row. Every row has an
// empty Key, Icon 0 and a SubItemCount() of 2 at least.
Content Parse(QByteArrayView bytes);

}  // namespace PlaylistFile
