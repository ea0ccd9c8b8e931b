#pragma once
#include "app/Mid/MidFeature.h"
