/*
 * Turns an errno value into its message in the C locale.
 */
#include "storage/system_reason.h"

#include <locale.h>
#include <string.h>

namespace quilvern {

std::string SystemReason(int error) {
    if (error == 0)
        return {};
    // Created once, at the first nonzero error.
    static const locale_t english = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return ::strerror_l(error, english);
}

}  // namespace quilvern
