// The article reader.
#include "screens/screens.h"

void run_reader() {}
