/*
 * Pairs each field code with its panel label and turns the tag reader's bytes into a QString;
 * ReadTag chains the engine call and that conversion.
 */
#include "TagText.h"

const std::array<TagField, 10> TagFields{{
    {"%TITL", QStringLiteral("Название: ")},
    {"%ARTI", QStringLiteral("Исполнитель: ")},
    {"%ALBM", QStringLiteral("Альбом: ")},
    {"%GNRE", QStringLiteral("Жанр: ")},
    {"%YEAR", QStringLiteral("Год: ")},
    {"%CMNT", QStringLiteral("Комментарий: ")},
    {"%TRCK", QStringLiteral("Номер дорожки: ")},
    {"%COMP", QStringLiteral("Композитор: ")},
    {"%SUBT", QStringLiteral("Подзаголовок: ")},
    {"%DISC", QStringLiteral("Номер диска: ")},
}};

// The reader delivers the system's 8-bit encoding, which is UTF-8 on this platform.
QString TagText(const char* text) { return text ? QString::fromLocal8Bit(text) : QString(); }

// The text is converted at once because TagsRead returns a pointer into a buffer that its next
// call overwrites.
QString ReadTag(modBass::DWORD handle, const char* code) { return TagText(modBass::TagsRead(handle, code)); }
