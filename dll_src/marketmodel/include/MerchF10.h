// F10 company-information pages of a merch.
#pragma once

#include "WinDef.h"
#include "AfxString.h"
#include "Containers.h"

class CMerchF10Node {
 public:
  CString m_StrF10Title;
  CString m_StrF10Content;
};

class CMerchF10 : public CArray<CMerchF10Node> {
 public:
  CMerchF10() = default;
  CMerchF10(const CMerchF10& other) : CArray<CMerchF10Node>() { Copy(other); }
  CMerchF10& operator=(const CMerchF10& other) {
    if (this != &other) Copy(other);
    return *this;
  }
  ~CMerchF10() { RemoveAll(); }
};
