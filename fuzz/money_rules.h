#pragma once
// The text rules of amounts being typed, written out step by step as the rules state
// them, so that the fuzz targets compare the program's versions with an independent one.
#include <string>
#include <string_view>

#include "values/number_format.h"

namespace quilvern::fuzz::rules {

inline bool IsDigitChar(char c) {
    return c >= '0' && c <= '9';
}

inline std::size_t DigitRunBefore(std::string_view text, std::size_t at) {
    std::size_t n = 0;
    while (n < at && IsDigitChar(text[at - n - 1]))
        ++n;
    return n;
}

inline std::size_t DigitRunAfter(std::string_view text, std::size_t at) {
    std::size_t n = 0;
    while (at + 1 + n < text.size() && IsDigitChar(text[at + 1 + n]))
        ++n;
    return n;
}

// A thousands separator at `at` may group what stands before it: a first group of one
// to three digits not led by a 0, or a group of exactly three after another separator.
inline bool CanGroupBefore(std::string_view text, std::size_t at, char thousands) {
    const std::size_t n = DigitRunBefore(text, at);
    if (n == 0)
        return false;
    const std::size_t start = at - n;
    if (start > 0 && text[start - 1] == thousands)
        return n == 3;
    return n <= 3 && text[start] != '0';
}

// Trim blanks (trailing, then leading). Where the platform has a thousands separator
// apart from the decimal one: if every one before the exponent groups (it may group what
// precedes it and exactly three digits follow), all go; if just the last of them cannot
// and the text has no decimal separator, that one is the decimal separator and the rest
// go; otherwise all stay. Then '.' and ',' map to the decimal separator; "" becomes "0"
// and "-" becomes "-0".
inline std::string Normalise(std::string_view text, Separators seps) {
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    std::string mid(text);
    if (seps.thousands != '\0' && seps.thousands != seps.decimal) {
        std::size_t exponent = mid.size();
        for (std::size_t i = 0; i < mid.size(); ++i) {
            if (mid[i] == 'E' || mid[i] == 'e') {
                exponent = i;
                break;
            }
        }
        int strays = 0;
        std::size_t lastSeparator = std::string::npos;
        std::size_t lastStray = std::string::npos;
        for (std::size_t i = 0; i < exponent; ++i) {
            if (mid[i] != seps.thousands)
                continue;
            lastSeparator = i;
            if (!(CanGroupBefore(mid, i, seps.thousands) && DigitRunAfter(mid, i) == 3)) {
                ++strays;
                lastStray = i;
            }
        }
        const bool hasDecimal = mid.find(seps.decimal) != std::string::npos;
        const bool lastIsDecimal = strays == 1 && lastStray == lastSeparator && !hasDecimal;
        if (lastIsDecimal)
            mid[lastStray] = seps.decimal;
        if (strays == 0 || lastIsDecimal) {
            std::string kept;
            for (char c : mid) {
                if (c != seps.thousands)
                    kept += c;
            }
            mid = kept;
        }
    }
    std::string result;
    for (char c : mid) {
        if (c == '.' && seps.decimal != '.' && seps.thousands != '.')
            c = seps.decimal;
        else if (c == ',' && seps.decimal != ',' && seps.thousands != ',')
            c = seps.decimal;
        result += c;
    }
    if (result.empty())
        return "0";
    if (result == "-")
        return "-0";
    return result;
}

// The thousands separator still being typed: the last one, in a text without a decimal
// separator, that may group what precedes it and is followed by no more than two digits
// and nothing else. npos when there is none.
inline std::size_t OpenThousands(std::string_view text, Separators seps) {
    if (seps.thousands == '\0' || seps.thousands == seps.decimal)
        return std::string::npos;
    if (text.find(seps.decimal) != std::string_view::npos)
        return std::string::npos;
    const std::size_t last = text.rfind(seps.thousands);
    if (last == std::string_view::npos)
        return std::string::npos;
    const std::size_t digits = DigitRunAfter(text, last);
    const bool open = digits <= 2 && last + 1 + digits == text.size() &&
                      CanGroupBefore(text, last, seps.thousands);
    return open ? last : std::string::npos;
}

// A thousands separator after every third integer character from the right; the sign
// stays in front and everything from the decimal separator or the exponent on is kept.
inline std::string Group(std::string_view text, bool grouping, Separators seps) {
    std::string result;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        result += text.front();
        text.remove_prefix(1);
    }
    std::size_t end = 0;
    while (end < text.size() && text[end] != seps.decimal && text[end] != 'E' && text[end] != 'e')
        ++end;
    for (std::size_t i = 0; i < end; ++i) {
        const bool boundary = i > 0 && (end - i) % 3 == 0;
        if (grouping && boundary && seps.thousands != '\0')
            result += seps.thousands;
        result += text[i];
    }
    result.append(text.substr(end));
    return result;
}

}  // namespace quilvern::fuzz::rules
