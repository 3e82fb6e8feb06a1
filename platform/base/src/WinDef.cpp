#include "WinDef.h"
