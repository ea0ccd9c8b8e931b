/*
 * Defines the logging category lcPets, filtered by the name nimbrel.pets.
 */
#include "app/Pets/PetsLog.h"

Q_LOGGING_CATEGORY(lcPets, "nimbrel.pets")
