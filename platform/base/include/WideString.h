#pragma once
#include "WinDef.h"
