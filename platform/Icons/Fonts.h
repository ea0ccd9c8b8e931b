#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

// The faces the views draw with: the icon font for symbols, a rounded face where the design
// asks for one, and the colour emoji face for flags and emoji.
namespace nimbrel::Fonts {

// Reads the system's font configuration (some hundred files) on a worker thread, so that
// load() finds it read. Works before the QGuiApplication exists: start-up calls it first,
// while the display connection is being set up. Once only; the process's end waits for it.
void readConfigurationEarly();

// Registers the icon font and picks the faces. Call once at start, after the
// QGuiApplication exists; later calls do nothing. The accessors below call it themselves.
void load();

// True when the icon font is available, so symbols draw as icons rather than as boxes.
bool iconFontLoaded();
QString iconFamily();    // empty when the icon font is missing
QString roundedFamily(); // Quicksand, else Comfortaa, else the default sans face
QString emojiFamily();   // Noto Color Emoji, else the default face
// The icon font at `pixelSize` pixels, for C++ painters that draw symbols.
QFont iconFont(int pixelSize);

// The steps of load(), apart so that their fallbacks can be exercised.
// Where the icon font is looked for, in order.
QStringList iconFontCandidates();
// Registers the first candidate that loads; returns its family, or empty (with a warning).
QString registerIconFont(const QStringList& candidates);
// The first of `preferred` that `installed` holds (case-insensitively, returning the
// installed spelling), else `fallback`.
QString pickFamily(const QStringList& preferred, const QStringList& installed,
                   const QString& fallback);

} // namespace nimbrel::Fonts
