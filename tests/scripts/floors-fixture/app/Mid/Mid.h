/*
 * Declares an empty type on top of Low and Side.
 */
#pragma once
#include "app/Low/Low.h"
#include "app/Side/Side.h"
struct Mid {};
