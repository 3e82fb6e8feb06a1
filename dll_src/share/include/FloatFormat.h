// The number formatting shared by every view: prices, volumes, amounts and
// percentages with decimals 0-5, the Chinese units 万/亿 (traditional 萬/億 by
// the library-wide language flag), zero as a dash and a percent sign. A value
// above 2^127 or with a magnitude below 1e-10 (but not 0) is invalid and prints
// as empty text.
#pragma once

#include "AfxString.h"
#include "WinDef.h"

CString Float2String(float fValue, LONG iDecimals, DWORD bUseUnits = 0, DWORD bZeroAsDash = 0, DWORD bPercent = 0);
// As Float2String with 万 from 10^4, "%.*f" and truncation for 0 decimals.
CString Float2String_Cn(float fValue, LONG iDecimals, DWORD bUseUnits = 0, DWORD bZeroAsDash = 0, DWORD bPercent = 0);
// "+", "-" or " " by the value against the reference, then the text.
CString Float2SymbolString(float fValue, float fReference, LONG iDecimals, DWORD bUseUnits = 0, DWORD bZeroAsDash = 0,
                           DWORD bPercent = 0, DWORD bKeepSign = 0);
// Fits the number into iMaxLength characters (a unit counts two); 1 when it fits.
DWORD Float2StringLimitMaxLength(CString& StrOut, float fValue, LONG iDecimals, LONG iMaxLength, DWORD bAllowCut,
                                 DWORD bUseUnits = 0, DWORD bZeroAsDash = 0, DWORD bPercent = 0);
DWORD Float2SymbolStringLimitMaxLength(CString& StrOut, float fValue, float fReference, LONG iDecimals,
                                       LONG iMaxLength, DWORD bAllowCut, DWORD bUseUnits = 0, DWORD bZeroAsDash = 0,
                                       DWORD bPercent = 0, DWORD bKeepSign = 0);
// Compact K/M/B text (compact = 0: Float2String without units).
CString Float2MorvaneString(DWORD bCompact, float fValue, LONG iDecimals, DWORD bZeroAsDash = 0);
CString Float2MorvaneString2(DWORD bCompact, float fValue, LONG iDecimals, DWORD bZeroAsDash, DWORD bUnused);
// "," before every third character from the end.
CString GetAmountString(const CString& StrAmount);

// The difference of the two values rounded at the decimals (0: equal).
LONG CompareFloat(float a, float b, LONG iDecimals);
bool FloatEqual0(float f);
bool FloatSmallEqual(float a, float b);
bool FloatBigEqual(float a, float b);
bool IsTooSmall(float f);
bool IsTooSmall(double f);
bool IsTooBig(float f);
bool IsTooBig(double f);
bool BeValidFloat(float f);
// Nearest integer, halves upward.
LONG roundf_(float f);
// x cut to the decimals; a remainder above 0.4 rounds up.
double reversef_(double x, LONG iDecimals);

// true: simplified unit words 万/亿; false (the default): 萬/億.
void SetLanguageType(bool bSimplified);
bool IsSimpleSys();       // the ANSI code page is 936
bool IsTraditionalSys();  // the ANSI code page is 950
