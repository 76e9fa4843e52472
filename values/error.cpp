/*
 * Builds what() by putting the path into the message, while keeping message, path and reason apart
 * for the error box.
 */
#include "values/error.h"

namespace quilvern {

Error::Error(std::string_view message, std::string path, std::string reason)
    : std::runtime_error(Format(message, path)),
      message_(message),
      path_(std::move(path)),
      reason_(std::move(reason)) {}

std::string Format(std::string_view message, std::string_view argument) {
    std::string text(message);
    // Without "%s" the message comes back unchanged.
    if (auto at = text.find("%s"); at != std::string::npos) {
        text.replace(at, 2, argument);
    }
    return text;
}

}  // namespace quilvern
