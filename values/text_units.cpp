/*
 * Cuts a one-line text into character, word or whole-text spans that cover it in order, then
 * answers each lookup by finding the span that holds the offset and stepping to its neighbour.
 */
#include "values/text_units.h"

#include <algorithm>
#include <vector>

namespace quilvern {
namespace {

bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\u00A0';
}

// The text cut into its units, in order and without gaps.
std::vector<TextSpan> Units(std::u16string_view text, TextUnit unit) {
    const int size = static_cast<int>(text.size());
    std::vector<TextSpan> units;
    if (size == 0)
        return units;
    if (unit == TextUnit::Whole)
        return {{0, size}};
    int start = 0;
    for (int i = 1; i <= size; ++i) {
        // A word starts at a non-blank after a blank, so "ab  cd" gives [0,4) and [4,6), and
        // leading blanks form a unit of their own.
        const bool wordStarts = i < size && !IsBlank(text[i]) && IsBlank(text[i - 1]);
        if (i == size || unit == TextUnit::Character || wordStarts) {
            units.push_back({start, i});
            start = i;
        }
    }
    return units;
}

// The index of the unit that holds the offset; units.size() when none does.
std::size_t IndexAt(const std::vector<TextSpan>& units, int offset) {
    const auto at = std::find_if(units.begin(), units.end(), [offset](const TextSpan& span) {
        // Spans are half-open, so an offset equal to the text length matches none.
        return span.start <= offset && offset < span.end;
    });
    return static_cast<std::size_t>(at - units.begin());
}

int Clamped(std::u16string_view text, int offset) {
    return std::clamp(offset, 0, static_cast<int>(text.size()));
}

}  // namespace

TextSpan UnitAt(std::u16string_view text, int offset, TextUnit unit) {
    const std::vector<TextSpan> units = Units(text, unit);
    const std::size_t at = IndexAt(units, offset);
    if (at < units.size())
        return units[at];
    const int edge = Clamped(text, offset);
    return {edge, edge};
}

TextSpan UnitBefore(std::u16string_view text, int offset, TextUnit unit) {
    const std::vector<TextSpan> units = Units(text, unit);
    // An offset at or past the end finds no unit, so the last unit comes back; an offset of 0 or
    // below gives the empty span at 0.
    const std::size_t at = offset < 0 ? 0 : IndexAt(units, offset);
    return at > 0 ? units[at - 1] : TextSpan{};
}

TextSpan UnitAfter(std::u16string_view text, int offset, TextUnit unit) {
    const std::vector<TextSpan> units = Units(text, unit);
    if (offset < 0 && !units.empty())
        return units.front();
    const std::size_t at = IndexAt(units, offset);
    // For an offset in the last unit or past the end, the empty span at the end of the text comes
    // back.
    if (at + 1 < units.size())
        return units[at + 1];
    const int end = static_cast<int>(text.size());
    return {end, end};
}

}  // namespace quilvern
