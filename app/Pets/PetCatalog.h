#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace nimbrel {

// One pack the catalogue offers, identified by its slug (also its folder name and its
// selection key).
struct PetCatalogEntry {
    QString slug;
    QString name;
    QString kind; // "character", "creature", "object" or anything else
    QString by;
    QString sheet; // address of the sprite sheet (also the thumbnail's)
    QString json;  // address of the pack's JSON document, the future pet.json
    bool operator==(const PetCatalogEntry&) const = default;
};

namespace PetCatalog {

// The entries of a catalogue document (a JSON array of objects with the six keys as
// strings), in file order. An entry that lacks a key, or whose slug is not one safe folder
// name, is left out and logged; the others stay. Not an array: no entries.
QList<PetCatalogEntry> parse(const QByteArray& json);
// The catalogue bundled with the program ("pets/pet-catalog.json").
QList<PetCatalogEntry> bundled();

} // namespace PetCatalog
} // namespace nimbrel
