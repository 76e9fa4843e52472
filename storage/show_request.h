#pragma once
// What a later copy asks of the running one: to show its window, with the launcher's
// activation token (XDG_ACTIVATION_TOKEN) when it was given one, so that a Wayland
// compositor lets the window come forward. The sockets are single_instance's.
#include <optional>
#include <string>
#include <string_view>

namespace quilvern {

// The longest token passed on; longer ones, and ones of other bytes than printable
// ASCII, are no token of any compositor and are left out.
inline constexpr std::size_t kLongestToken = 255;
inline constexpr std::size_t kLongestShowRequest = kLongestToken + 6;  // "show <token>\n"

// "show <token>\n", or "show\n" without a usable token.
std::string ShowRequest(std::string_view token);
// The token of a whole request ("" for none); none for anything but a request.
std::optional<std::string> TokenOfShowRequest(std::string_view request);

}  // namespace quilvern
