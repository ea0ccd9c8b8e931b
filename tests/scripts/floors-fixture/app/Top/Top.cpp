#include "app/Top/Top.h"
#include "app/Low/Low.h"
