/*
 * Builds and parses the one-line request a later copy sends: "show", an optional space and token,
 * and a newline.
 */
#include "storage/show_request.h"

#include <algorithm>

namespace quilvern {
namespace {

constexpr std::string_view kShow = "show";

bool UsableToken(std::string_view token) {
    return !token.empty() && token.size() <= kLongestToken &&
           std::all_of(token.begin(), token.end(), [](char c) { return c > ' ' && c < 0x7F; });
}

}  // namespace

std::string ShowRequest(std::string_view token) {
    std::string request(kShow);
    if (UsableToken(token))
        request.append(" ").append(token);
    return request + "\n";
}

std::optional<std::string> TokenOfShowRequest(std::string_view request) {
    if (!request.starts_with(kShow) || !request.ends_with('\n'))
        return std::nullopt;
    // rest drops "show" and the final newline: "show abc\n" gives " abc" and the token "abc";
    // "showx\n" gives "x" and is refused.
    std::string_view rest = request.substr(kShow.size(), request.size() - kShow.size() - 1);
    if (rest.empty())
        return std::string();
    if (rest.front() != ' ' || !UsableToken(rest.substr(1)))
        return std::nullopt;
    return std::string(rest.substr(1));
}

}  // namespace quilvern
