/*
 * Declares an empty type with no includes of its own.
 */
#pragma once
struct Disk {};
