#!/usr/bin/python3
"""An independent ID3v2 reader and writer for the album art tests, built on mutagen.

  id3_peer.py write FILE LAYOUT TYPE:IMAGE...   tag FILE with a title and these pictures
  id3_peer.py dump FILE OUTDIR                  list the pictures of FILE

LAYOUT is 22, 23, 24 or 24u. mutagen writes 2.3 and 2.4 tags itself. It writes neither 2.2
tags nor unsynchronised frames, so those two layouts are derived here from its 2.3 and 2.4
output with mutagen's own frame bodies and unsynchronisation encoder; every written file is read
back with mutagen and must give the same pictures.

dump prints "tag-length <bytes>" (header included), then one line per picture in file order:
"<type> <mime> <data file>", the data file holding the picture bytes.
"""
import os
import struct
import sys

from mutagen.id3 import APIC, ID3, TIT2
from mutagen.id3._util import BitPaddedInt, unsynch

# Descriptions mutagen keeps apart (it keys pictures by description); all empty or in UTF-16.
DESCRIPTIONS = [(0, ""), (1, "b"), (1, "cd"), (1, "efg")]


def mime_of(data):
    if data.startswith(b"\x89PNG"):
        return "image/png"
    if data.startswith(b"GIF8"):
        return "image/gif"
    return "image/jpeg"


def split_tag(data):
    """(header, frame bytes, audio) of a file that starts with a tag without footer."""
    size = BitPaddedInt(data[6:10])
    return data[:10], data[10:10 + size], data[10 + size:]


def frames_of(body, header_len, read_size):
    """(id, flags, body) of each frame up to the padding."""
    frames, at = [], 0
    while at + header_len <= len(body) and body[at] != 0:
        if header_len == 10:
            ident, raw_size, flags = struct.unpack(">4s4sH", body[at:at + 10])
        else:
            ident, raw_size, flags = body[at:at + 3], b"\0" + body[at + 3:at + 6], 0
        size = read_size(raw_size)
        frames.append((ident, flags, body[at + header_len:at + header_len + size]))
        at += header_len + size
    return frames


def to_v22(data):
    """A 2.3 tag rewritten as 2.2: TIT2 becomes TT2, APIC becomes PIC with a 3-letter format."""
    header, body, audio = split_tag(data)
    out = b""
    for ident, _, frame in frames_of(body, 10, lambda raw: struct.unpack(">L", raw)[0]):
        if ident == b"TIT2":
            out += b"TT2" + struct.pack(">L", len(frame))[1:] + frame
        elif ident == b"APIC":
            mime_end = frame.index(b"\0", 1)
            fmt = {b"image/png": b"PNG", b"image/gif": b"GIF"}.get(frame[1:mime_end], b"JPG")
            pic = frame[:1] + fmt + frame[mime_end + 1:]
            out += b"PIC" + struct.pack(">L", len(pic))[1:] + pic
    return b"ID3\x02\x00\x00" + BitPaddedInt.to_str(len(out), width=4) + out + audio


def to_unsynchronised(data):
    """A 2.4 tag whose picture frames carry a data length indicator and unsynchronised data."""
    header, body, audio = split_tag(data)
    out = b""
    for ident, flags, frame in frames_of(body, 10, BitPaddedInt):
        if ident == b"APIC":
            frame = BitPaddedInt.to_str(len(frame), width=4) + unsynch.encode(frame)
            flags |= 0x0003
        out += ident + BitPaddedInt.to_str(len(frame), width=4) + struct.pack(">H", flags) + frame
    return header[:6] + BitPaddedInt.to_str(len(out), width=4) + out + audio


def pictures(path):
    return [(f.type, f.mime, f.data) for f in ID3(path).getall("APIC")]


def write(path, layout, specs):
    tags = ID3()
    tags.add(TIT2(encoding=3, text="Zarno peer"))
    expected = []
    for (encoding, desc), spec in zip(DESCRIPTIONS, specs):
        kind, image = spec.split(":", 1)
        with open(image, "rb") as f:
            data = f.read()
        tags.add(APIC(encoding=encoding, mime=mime_of(data), type=int(kind), desc=desc, data=data))
        expected.append((int(kind), data))
    tags.save(path, v2_version=3 if layout in ("22", "23") else 4)
    with open(path, "rb") as f:
        data = f.read()
    if layout == "22":
        data = to_v22(data)
    elif layout == "24u":
        data = to_unsynchronised(data)
    with open(path, "wb") as f:
        f.write(data)
    got = sorted((kind, data) for kind, _, data in pictures(path))
    if got != sorted(expected):
        sys.exit("mutagen does not read back the pictures it was given")


def dump(path, outdir):
    tags = ID3(path)
    print("tag-length", tags.size)
    for i, (kind, mime, data) in enumerate(pictures(path)):
        name = os.path.join(outdir, "picture%d" % (i + 1))
        with open(name, "wb") as f:
            f.write(data)
        print(int(kind), mime, name)


if __name__ == "__main__":
    if sys.argv[1] == "write":
        write(sys.argv[2], sys.argv[3], sys.argv[4:])
    else:
        dump(sys.argv[2], sys.argv[3])
