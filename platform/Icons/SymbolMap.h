#pragma once

#include <QString>

#include <span>
#include <string_view>

// Views name symbols with dotted names ("play.fill", "battery.100"); this map turns them into
// the text that draws them in the icon font (Fonts::iconFamily()).
namespace nimbrel::SymbolMap {

struct Row {
    std::string_view symbol; // the name views use, e.g. "drop.fill"
    std::string_view icon;   // the icon font's own name for it, e.g. "water"
};

// The whole table, sorted by symbol name (SymbolTable.cpp).
std::span<const Row> rows();

// True when `name` has a row whose icon exists in the icon font.
bool contains(const QString& name);

// The character(s) to draw for `name` in the icon font. An unknown name gives
// neutralGlyph() and one warning per name; an empty name gives an empty text (nothing to
// draw yet, e.g. while a binding has no value).
QString glyph(const QString& name);

// What unknown names draw: a question mark in a circle.
QString neutralGlyph();

} // namespace nimbrel::SymbolMap
