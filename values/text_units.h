#pragma once
// The units a screen reader reads a one-line text by: a character, a word (with the
// blanks after it, as word-start boundaries count), or the whole text. Each lookup reads
// the text once, so an offset at the very end of the text is answered at once.
#include <string_view>

namespace quilvern {

enum class TextUnit { Character, Word, Whole };

struct TextSpan {
    int start = 0;
    int end = 0;
    bool operator==(const TextSpan&) const = default;
};

// The unit that holds `offset`; an empty span at the offset where none does (at the end
// of the text, or outside it, clamped).
TextSpan UnitAt(std::u16string_view text, int offset, TextUnit unit);
// The unit before or after that one; an empty span at the start or the end of the text
// where there is none.
TextSpan UnitBefore(std::u16string_view text, int offset, TextUnit unit);
TextSpan UnitAfter(std::u16string_view text, int offset, TextUnit unit);

}  // namespace quilvern
