// The words for a failure the system reports: every reason the core gives from an errno (or a
// std::error_code of the system) comes from SystemReason, so that the program shown to the user
// can put its own words in one place. Without words set it is the system's own text.
#pragma once

#include <string>
#include <system_error>

// The words for error, given the system's text of it; they are called from any thread.
using SystemReasonWords = std::string (*)(int error, const std::string& systemText);

// Sets the words for every later SystemReason; nullptr goes back to the system's text. Set it
// before any thread of the program can report a failure.
void SetSystemReasonWords(SystemReasonWords words);

// The reason for the errno value error (EIO for 0).
std::string SystemReason(int error);
// The reason for code: SystemReason of its value when it is an errno, else its own text.
std::string SystemReason(const std::error_code& code);
