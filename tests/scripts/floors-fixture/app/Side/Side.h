/*
 * Declares an empty type and pulls in the platform disk header.
 */
#pragma once
#include "platform/Disk/Disk.h"
struct Side {};
