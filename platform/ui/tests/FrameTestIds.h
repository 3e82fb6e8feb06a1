// Ids of the frame tests' resources (FrameResources.rc).
#pragma once

#define IDR_DESK 701
#define IDR_DESK_CHILD 702
#define IDR_NO_SUCH_FRAME 799
#define ID_QUOTE_REFRESH 32801
#define ID_QUOTE_BUY 32802
#define ID_QUOTE_SELL 32803
