// Include faults the checker must find (not compiled).
#include "Other.h"
#include "IncludeFaults.h"
#include <vector>

#include <QString>

#include "Ours.h"

int Code() { return 0; }

#include <map>
