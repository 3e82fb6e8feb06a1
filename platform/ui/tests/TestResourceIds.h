// Ids of the test resource script (TestResources.rc), shared with the tests.
#pragma once

#define IDD_ORDER 201
#define IDD_NESTED 202
#define IDD_BADCLASS 203
#define IDD_CHOICES 204
#define IDC_NAME 1001
#define IDC_QTY 1002
#define IDC_BUY 1003
#define IDC_SELL 1004
#define IDC_HOLD 1005
#define IDC_NOTE 1006
#define IDC_LABEL 1007
#define IDC_APPLY 1008
#define IDC_PRICE 1009
#define IDC_LIST 1010
#define IDR_TEST_MENU 301
#define IDR_TEST_ACCEL 302
#define IDS_GREETING 401
#define IDS_PROMPT 402
#define ID_FILE_OPEN 5001
#define ID_FILE_SAVE 5002
#define ID_EDIT_COPY 5003
#define ID_APP_EXIT 5004
#define ID_VIEW_REFRESH 5005
