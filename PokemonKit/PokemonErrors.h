#pragma once

#include <exception>

namespace nimbrel {

// The save record's one error: a save that cannot be accepted (an unknown version, old data
// that cannot be migrated, or, from the whole-record check, any inconsistency). The library
// holds no text for it; the store shows its own message.
class PokemonProgressError : public std::exception {
public:
    enum class Code { invalidBackup };
    static constexpr Code invalidBackup = Code::invalidBackup;

    explicit PokemonProgressError(Code code = Code::invalidBackup) : m_code(code) {}
    Code code() const { return m_code; }
    const char* what() const noexcept override { return "invalidBackup"; }
    bool operator==(const PokemonProgressError& other) const { return m_code == other.m_code; }

private:
    Code m_code;
};

// The refusals of the gift rules, one case each, in this order.
class PokemonGiftError : public std::exception {
public:
    enum class Code {
        invalidFile,
        wrongRecipient,
        ownGift,
        alreadyReceived,
        generationLocked,
        noSpare,
        invalidRecipient,
        storageFull,
    };

    explicit PokemonGiftError(Code code) : m_code(code) {}
    Code code() const { return m_code; }
    const char* what() const noexcept override;
    bool operator==(const PokemonGiftError& other) const { return m_code == other.m_code; }

private:
    Code m_code;
};

} // namespace nimbrel
