#pragma once
// The records of the profit/loss book: holdings, closed positions and
// transactions, with their column heads and their layout in the book file.
#include <cstdint>

#include "AfxFile.h"
#include "AfxString.h"
#include "Containers.h"

struct T_TableHeadInfo {
  T_TableHeadInfo() = default;
  T_TableHeadInfo(const CString& StrTitle, const CString& StrKey, int iWidth, int iFlag)
      : Title(StrTitle), Key(StrKey), Width(iWidth), Flag(iFlag) {}
  CString Title;
  CString Key;
  int32_t Width = -1;
  int32_t Flag = 1;
};

// The two record layouts of a book file. A file is in one layout throughout;
// the reader decides which once per file (ProfitLossBook.h).
enum class E_BookLayout { Current, Older };

// Reads little-endian values and texts from a file, never past its end.
class CBookReader {
 public:
  explicit CBookReader(CFile& File) : m_File(File) {}
  bool Bytes(void* p, UINT n);
  bool Int32(int32_t& v);
  bool Byte(uint8_t& v);
  bool Float32(float& v);
  bool Float64(double& v);
  bool Text(CString& v);
  ULONGLONG Left() const;

 private:
  CFile& m_File;
};

class CBookWriter {
 public:
  explicit CBookWriter(CFile& File) : m_File(File) {}
  void Int32(int32_t v);
  void Byte(uint8_t v);
  void Float32(float v);
  void Float64(double v);
  void Text(const CString& v);

 private:
  CFile& m_File;
};

class CModleBase {
 public:
  CModleBase() = default;
  CModleBase(const CModleBase&) = default;
  CModleBase& operator=(const CModleBase&) = default;
  virtual ~CModleBase() = default;
  virtual bool InitHeadInfo() { return false; }
  int AddHeadInfo(const T_TableHeadInfo& Head);
  void SetTableName(const CString& StrName) { TableName = StrName; }

  CArray<T_TableHeadInfo> HeadInfos;
  CString TableName;
};

class CModleHoldings : public CModleBase {
 public:
  CModleHoldings() { TableName = u"tabHoldings"; }
  bool InitHeadInfo() override;
  bool WriteToFile(CFile& File) const;
  // False when the file ends inside the record.
  bool ReadFromFile(CFile& File, E_BookLayout eLayout = E_BookLayout::Current);
  // Every value back to a new holding's, the code and the kept text aside.
  void Reset();

  CString ProductCode;
  int32_t StickNums = 0;
  double PayValue = 0, Reserved = 0, BlanValue = 0, BuyValue = 0, MarkValue = 0, WinValue = 0, BadValue = 0;
  CString ReservedText;
  uint8_t FeeMode = 0;
  double ExchangeRate = 1.0;
};

class CModleProfitLoss : public CModleBase {
 public:
  CModleProfitLoss() { TableName = u"tabProfitLoss"; }
  bool InitHeadInfo() override;
  bool WriteToFile(CFile& File) const;
  bool ReadFromFile(CFile& File, E_BookLayout eLayout = E_BookLayout::Current);

  CString ProductCode;
  int32_t StickNums = 0;
  float PayValue = 0, SellValue = 0, ProfitlossValue = 0, BuyHandValue = 0, SellHandValue = 0, FlValue = 0;
  CString StrDateTime;
  int32_t TrnsID = 0;
};

class CModleTransaction : public CModleBase {
 public:
  CModleTransaction() { TableName = u"tabTransaction"; }
  bool InitHeadInfo() override;
  bool WriteToFile(CFile& File) const;
  bool ReadFromFile(CFile& File, E_BookLayout eLayout = E_BookLayout::Current);
  void SetID(int32_t iID) { ID = iID; }

  CString ProductCode;
  CString StrDateTime;
  bool BuyOrSell = false;  // true: a sell
  int32_t StickNums = 0;
  double BuyValue = 0, HandValue = 0, HandLV = 0, PayValue = 0, GetValue = 0;
  CString DesText;
  double ExchangeRate = 1.0, FeePerLot = 0;
  bool FeeMode = false;  // true: per lot
  double MinFee = 0, StampTaxRate = 0;
  int32_t ID = -1;
  CString KeyText;
};

// The least bytes a record takes in the file, for bounding a section's count.
ULONGLONG BookRecordMinSize(const CModleBase& Kind, E_BookLayout eLayout);

// The code part of a product code text: before its first "(" (the whole text
// when bWholeWithout and it has none, else empty).
CString ProductCodePart(const CString& StrProduct, bool bWholeWithout);
// "code(name)" with the merch's current name when a merch carries the code;
// the text as it was otherwise.
void RenameProductCode(CString& StrProduct);
