// One place between the system's failures and the words shown for them.
#include "files/systemreason.h"

#include <atomic>
#include <cerrno>

namespace {

std::atomic<SystemReasonWords> words{nullptr};

} // namespace

void SetSystemReasonWords(SystemReasonWords newWords)
{
    words = newWords;
}

std::string SystemReason(int error)
{
    if (error == 0)
        error = EIO;
    const std::string systemText = std::generic_category().message(error);
    const SystemReasonWords own = words;
    return own ? own(error, systemText) : systemText;
}

std::string SystemReason(const std::error_code& code)
{
#ifndef _WIN32
    // On POSIX systems the system category's values are errno values too.
    if (code.category() == std::generic_category() || code.category() == std::system_category())
        return SystemReason(code.value());
#else
    if (code.category() == std::generic_category())
        return SystemReason(code.value());
#endif
    return code.message();
}
