#pragma once
// Whether bytes are UTF-8, with a byte order mark at their start counted as a character (Qt's
// plain decoding drops it, so a round trip through QString would call such text damaged).

#include <QByteArrayView>
#include <QStringDecoder>

inline bool IsUtf8(QByteArrayView text) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    [[maybe_unused]] const QString decoded = decoder.decode(text);
    return !decoder.hasError();
}
