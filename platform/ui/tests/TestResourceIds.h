// Ids of the test resource script (TestResources.rc), shared with the tests.
#pragma once

#define IDD_ORDER 201
#define IDD_NESTED 202
#define IDD_BADCLASS 203
#define IDD_CHOICES 204
#define IDD_PAGE_A 205
#define IDD_PAGE_B 206
#define IDD_SAMPLE 207
#define IDD_WITHMENU 208
#define IDC_RADIO_A 1011
#define IDC_RADIO_B 1012
#define IDC_RADIO_C 1013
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
// the standard commands keep the values of AfxRes.h
#define ID_FILE_OPEN 0xE101
#define ID_FILE_SAVE 0xE103
#define ID_EDIT_COPY 0xE122
#define ID_APP_EXIT 0xE141
#define ID_VIEW_REFRESH 5005
