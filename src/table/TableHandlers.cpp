#include "TableHandlers.h"

#include "GS.h"
#include "PlayUI.h"

void RegisterTableHandlers(GS&) {}
