#include "Mid.h"
#include "Mid.moc"
