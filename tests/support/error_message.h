#pragma once
// The message of the Error an action throws, or "no error", for tables that compare
// what the user would see; and the system's reason it names, on the box's last line.
#include <string>
#include <utility>

#include "values/error.h"

namespace quilvern::test {

template <typename Action, typename Part>
std::string CaughtError(Action&& action, Part&& part) {
    try {
        std::forward<Action>(action)();
    } catch (const Error& error) {
        return part(error);
    }
    return "no error";
}

template <typename Action>
std::string ErrorMessage(Action&& action) {
    return CaughtError(std::forward<Action>(action),
                       [](const Error& error) -> std::string { return error.what(); });
}

template <typename Action>
std::string ErrorReason(Action&& action) {
    return CaughtError(std::forward<Action>(action),
                       [](const Error& error) { return error.Reason(); });
}

}  // namespace quilvern::test
