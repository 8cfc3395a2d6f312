// Conversion between UTF-8 and the Windows-1252 byte strings that the interpreter and the
// curve library use. Used at the boundaries only (window, command line).
#pragma once

#include <string>

// A character with no Windows-1252 byte becomes '?'; malformed UTF-8 bytes do too.
std::string Utf8ToCp1252(const std::string& utf8);
std::string Cp1252ToUtf8(const std::string& cp1252);
