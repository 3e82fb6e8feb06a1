/*
 * Gives the test desk's main frame and page template their resource ids.
 */
#pragma once
#define IDR_TEST_MAIN 200
#define IDR_TEST_PAGE 128
