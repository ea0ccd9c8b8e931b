/*
 * Declares an empty type and pulls in the platform clock header.
 */
#pragma once
#include "platform/Clock/Clock.h"
struct Low {};
