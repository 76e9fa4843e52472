#pragma once
// Windows-1252, the program's single-byte text, against Unicode: one byte to one
// character and back, and whole texts to UTF-8 for files other programs read.
#include <string>
#include <string_view>

namespace quilvern {

// The five bytes the code page leaves undefined pass through as C1 controls.
char16_t Cp1252ToUnicode(unsigned char byte);
// A character that Windows-1252 cannot hold becomes '?'.
char Cp1252FromUnicode(char16_t c);
std::string Cp1252ToUtf8(std::string_view bytes);

}  // namespace quilvern
