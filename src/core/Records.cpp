// PlayerDetail and TableInfo are plain aggregates; this unit keeps Records.h compiled on its own.
#include "Records.h"
