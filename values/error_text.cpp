/*
 * Splits an error into the box's text before the file path, the path itself and the text after it,
 * adding the full stop and the system's reason.
 */
#include "values/error_text.h"

#include "values/error.h"

namespace quilvern {

namespace {

ErrorBoxParts MessageAndPath(const Error& error) {
    if (error.Path().empty())
        return {ErrorBoxText(error.what()), {}, {}};
    const std::string& message = error.Message();
    const auto at = message.find("%s");
    if (at == std::string::npos)
        return {ErrorBoxText(message) + "\n", error.Path(), {}};
    ErrorBoxParts parts{message.substr(0, at), error.Path(), message.substr(at + 2)};
    // The full stop goes after whatever ends the text: "Cannot open file %s" ends with the path,
    // so "x.txt" shows as "x.txt.".
    const std::string_view last = parts.after.empty() ? parts.path : parts.after;
    if (static_cast<unsigned char>(last.back()) > '.')
        parts.after += '.';
    return parts;
}

}  // namespace

ErrorBoxParts ErrorBoxLayout(const std::exception& error) {
    const auto* ours = dynamic_cast<const Error*>(&error);
    if (ours == nullptr)
        return {ErrorBoxText(error.what()), {}, {}};
    ErrorBoxParts parts = MessageAndPath(*ours);
    if (!ours->Reason().empty())
        (parts.path.empty() ? parts.before : parts.after) += "\n" + ours->Reason();
    return parts;
}

}  // namespace quilvern
