#pragma once

#include <optional>
#include <span>
#include <string_view>

// The icon font's own table of icon names and code points, read from the font package at
// build time, so glyphs are always picked by the names its authors gave them.
namespace nimbrel::mdi {

struct Entry {
    std::string_view name;
    char32_t codepoint;
};

// Every icon of the font, sorted by name.
std::span<const Entry> entries();
// The code point of an icon by its name ("play", "help-circle-outline").
std::optional<char32_t> codepoint(std::string_view iconName);

} // namespace nimbrel::mdi
