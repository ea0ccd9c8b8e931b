/*
 * Declares the game's logging category for the sources that log.
 */
#pragma once

#include <QLoggingCategory>

namespace nimbrel {
Q_DECLARE_LOGGING_CATEGORY(lcPokemon)
} // namespace nimbrel
