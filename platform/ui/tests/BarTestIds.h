// Ids of the bar tests' resources.
#pragma once

// Resource ids run from 320 to 322 and command, control and string ids from 5101 to 5121, without
// overlap.
#define IDR_TEST_TOOLBAR 320
#define IDD_TEST_DIALOGBAR 321
#define IDR_TEST_BADTOOLBAR 322
#define ID_BAR_NEW 5101
#define ID_BAR_OPEN 5102
#define ID_BAR_SAVE 5103
#define ID_BAR_CHART 5104
#define ID_BAR_ALERT 5105
#define ID_BAR_UP 5106
#define IDC_BAR_CODE 5110
#define IDC_BAR_GO 5111
#define ID_INDICATOR_LINK 5120
#define IDS_BAR_IDLE 5121
