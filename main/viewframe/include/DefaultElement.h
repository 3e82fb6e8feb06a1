// The default element of a view that keeps no merch: its type, an empty
// merch code and market -1, printed without indentation. UI thread only.
#pragma once

#include "AfxString.h"

class CIoViewBase;

CString DefaultElementOf(CIoViewBase& View);
