// The main frame's timers, set and answered across its source files.
#pragma once

#include "AfxWin.h"

inline constexpr UINT_PTR kMarketDataTimer = 30000;
inline constexpr UINT_PTR kBackUpdateTimer = 123461;
inline constexpr UINT_PTR kUsageTimer = 123463;
inline constexpr UINT_PTR kMarketStateTimer = 123466;
inline constexpr UINT_PTR kSessionTimer = 123470;
inline constexpr UINT_PTR kTimedMsgTimer = 1000110;
inline constexpr UINT_PTR kClockTimer = 1000190;
