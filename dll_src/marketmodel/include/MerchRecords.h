// Small per-merch table records pushed by the quote feed.
#pragma once

#include "WinDef.h"
#include "Containers.h"

struct T_MerchTrendIndex {
  int32_t m_iTime = 0;  // seconds
  float m_fValue1 = 0.f;
  float m_fValue2 = 0.f;
  float m_fValue3 = 0.f;

  // Time and all three values above 0.
  bool IsValid() const { return m_iTime > 0 && m_fValue1 > 0.f && m_fValue2 > 0.f && m_fValue3 > 0.f; }
};
static_assert(sizeof(T_MerchTrendIndex) == 16, "trend-index point is 16 bytes");

struct T_MinuteBS {
  int32_t m_iTime = 0;  // seconds
  float m_fBuyValue = 0.f;
  float m_fSellValue = 0.f;

  bool IsValid() const { return m_iTime > 0 && m_fBuyValue >= 0.f && m_fSellValue >= 0.f; }
};
static_assert(sizeof(T_MinuteBS) == 12, "minute buy/sell record is 12 bytes");

struct T_MerchAuction {
  int32_t m_iTime = 0;  // seconds
  float m_fAuctionValue1 = 0.f;
  float m_fAuctionValue2 = 0.f;
  int32_t m_iAuctionFlag = 0;
};
static_assert(sizeof(T_MerchAuction) == 16, "auction record is 16 bytes");

struct T_BrokerIO {
  int32_t m_iBrokerNo = 0;
  int32_t m_iIOValue1 = 0;
  int32_t m_iIOValue2 = 0;
};
static_assert(sizeof(T_BrokerIO) == 12, "broker in/out record is 12 bytes");

struct T_BrokerIOItem {
  T_BrokerIOItem() = default;
  T_BrokerIOItem(const T_BrokerIOItem& other) { *this = other; }
  T_BrokerIOItem& operator=(const T_BrokerIOItem& other) {
    if (this != &other) {
      m_iKind = other.m_iKind;
      m_aBrokerIOs.Copy(other.m_aBrokerIOs);
    }
    return *this;
  }

  int32_t m_iKind = 0;
  CArray<T_BrokerIO> m_aBrokerIOs;
};
