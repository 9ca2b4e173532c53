// libFuzzer entry for the playlist file reader: any bytes give rows, and the rows it gives are
// written back and read again unchanged (the texts a file can carry survive a save).
#include "PlaylistFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const PlaylistFile::Content content =
        PlaylistFile::Parse(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (content.rows.empty())
        return 0;
    const QByteArray saved = PlaylistFile::Compose(content.rows, content.current.value_or(0),
                                                   content.lastVisible.value_or(0));
    const PlaylistFile::Content again = PlaylistFile::Parse(saved);
    if (again.rows.size() != content.rows.size())
        std::abort();
    for (std::size_t i = 0; i < again.rows.size(); ++i) {
        if (again.rows[i].Text() != content.rows[i].Text())
            std::abort();
        for (int32_t sub = 1; sub <= 3; ++sub)
            if (again.rows[i].SubItemText(sub) != content.rows[i].SubItemText(sub))
                std::abort();
    }
    return 0;
}
