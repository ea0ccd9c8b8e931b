/*
 * Exits with 0 at once; its include leads to Top's header.
 */
#include "app/Top/Top.h"
int main() { return 0; }
