/*
 * Defines startMid() with an empty body, so calling it does nothing.
 */
#include "app/Mid/MidFeature.h"
void startMid() {}
