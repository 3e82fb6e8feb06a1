// A value without data of its own, carried beside a merch's finance data.
#pragma once

class CMerchExtendData {
 public:
  CMerchExtendData() {}
  CMerchExtendData(const CMerchExtendData&) {}
  ~CMerchExtendData() {}
  CMerchExtendData& operator=(const CMerchExtendData&) { return *this; }
};
