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

  // Kept for callers that hand over the page text: the pages come filled from
  // the answer's decoder, so the text changes nothing.
  void ParseF10String(const CString& StrF10) { (void)StrF10; }
};
