// UTF-8 to code points and back. Text comes from scenario records, the keyboard and saved files,
// so a byte that does not start a well-formed sequence is never fatal: the decoder reports it,
// and the whole-string decoder passes it on as the code point of the same value.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Engine::Utf8 {

// The code point of the sequence at `i`, moving `i` past it. A malformed or cut sequence gives
// its first byte as itself, moves `i` by one and sets `valid` false.
char32_t DecodeOne(std::string_view s, std::size_t& i, bool& valid);
// Every code point of `s`; a malformed byte comes through as itself.
std::u32string Decode(std::string_view s);
// Appends `c` in one to four bytes.
void Append(std::string& out, char32_t c);
std::string Encode(std::u32string_view s);

}  // namespace Engine::Utf8
