// Named groups of related merchs.
#pragma once

#include "WinDef.h"
#include "AfxString.h"
#include "Containers.h"

class CMerch;

class CSiblingMerch {
 public:
  int32_t m_iMarketId = 0;
  CString m_StrMerchCode;
  CMerch* m_pMerch = nullptr;  // the tree's merch, null when the tree has none (not owned)
  CString m_StrLabel;          // the member's label (its row heading)
};

class CRelativeMerchNode {
 public:
  CRelativeMerchNode() = default;
  CRelativeMerchNode(const CRelativeMerchNode& other) { *this = other; }
  CRelativeMerchNode& operator=(const CRelativeMerchNode& other) {
    if (this != &other) {
      m_StrGroupName = other.m_StrGroupName;
      m_StrGroupText = other.m_StrGroupText;
      m_aSiblingMerchs.RemoveAll();
      for (INT_PTR i = 0; i < other.m_aSiblingMerchs.GetSize(); ++i) m_aSiblingMerchs.Add(other.m_aSiblingMerchs[i]);
    }
    return *this;
  }

  CString m_StrGroupName;
  CString m_StrGroupText;
  CArray<CSiblingMerch> m_aSiblingMerchs;
};
