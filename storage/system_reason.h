#pragma once
// The system's own words for why a call failed, as the error boxes show them on a line
// of their own: "Permission denied", "No space left on device". English whatever the
// desktop's language, like the messages they follow.
#include <string>

namespace quilvern {

// Empty for 0, where the system gave no reason.
std::string SystemReason(int error);

}  // namespace quilvern
