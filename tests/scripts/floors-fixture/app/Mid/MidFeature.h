/*
 * Declares startMid() and passes Mid's header on to its includers.
 */
#pragma once
#include "app/Mid/Mid.h"
void startMid();
