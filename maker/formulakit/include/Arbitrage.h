// Arbitrage models: two or three legs (merchs), each with an optional
// price-conversion formula, a spread kind and a precision; the manager that
// holds the user's models and tells its receivers about changes. UI thread
// only: the manager calls its receivers on the thread that changed it.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "AfxString.h"
#include "Containers.h"
#include "KLine.h"

class CAbsCenterManager;
class CAlarmCenterNew;
class CMerch;
class TiXmlElement;

// No price (FLT_MIN).
constexpr float KArbitragePriceNone = 1.17549435e-38f;
constexpr int KMaxArbitrageOtherMerchs = 16;
constexpr int KMaxArbitrageFormulaLength = 1024;
constexpr int KMaxArbitrages = 500;
inline constexpr const char* KArbitrageXmlElement = "Arbitrage";

// One variable of a leg formula as the formula test reads it.
class CArbitrageFormulaVariableAbs {
 public:
  CArbitrageFormulaVariableAbs() = default;
  virtual ~CArbitrageFormulaVariableAbs() = default;
  virtual bool GetValueAt(int iIndex, float& fOut) = 0;
  virtual bool SetValueAt(int iIndex, float fValue) = 0;
  virtual bool IsSeriesVariable() = 0;
  virtual int GetFirstIndex() = 0;
  virtual int GetLastIndex() = 0;
  virtual int SetFirstIndex(int iIndex) = 0;
  virtual int SetLastIndex(int iIndex) = 0;

  CString m_StrName;
  int m_iNumber = -1;
};

// A leg's price conversion: + - * / ( ) over numbers and merch variables
// ("<market name>_<code>").
class CArbitrageFormula {
 public:
  using VariableMap = std::map<CString, CArbitrageFormulaVariableAbs*>;
  // The value of a variable name; false when it has none.
  using ValueLookup = std::function<bool(const CString& StrName, float& fValue)>;

  void SetFormula(const CString& StrFormula) { m_StrFormula = StrFormula; }
  const CString& GetFormula() const { return m_StrFormula; }
  // A variable name the formula may use (its leg's and its inserted merchs').
  void AddSpecialVarName(const CString& StrName);
  const std::vector<CString>& GetSpecialVarNames() const { return m_aSpecialNames; }
  // The syntax test; the error text and position tell what failed.
  bool TestFormula();
  // The evaluation test: every variable the formula uses must be bound.
  bool TestFormula(const VariableMap& mapVariables);
  // The names the formula uses, each with a null value (names bound before
  // keep theirs); false when the formula does not parse.
  bool GetUnInitializedVariables(VariableMap& mapOut);
  // The formula's value; false when it does not parse, a name has no value
  // or it divides by zero.
  bool Calc(const ValueLookup& Lookup, float& fOut) const;
  const CString& GetLastErrorText() const { return m_StrError; }
  int GetErrorPos() const { return m_iErrorPos; }

  bool operator==(const CArbitrageFormula& Other) const { return m_StrFormula == Other.m_StrFormula; }

 private:
  bool Parse(std::vector<std::pair<CString, int>>* pNames);

  CString m_StrFormula;
  std::vector<CString> m_aSpecialNames;
  CString m_StrError;
  int m_iErrorPos = -1;
};

enum E_Arbitrage { EABTwoMerch = 0, EABThreeMerch = 1 };
enum E_ArbPrice { EAPDiv = 0, EAPDiff = 1 };

// The prices of a model, from the legs' quotes. A spread is A / B or A - B;
// a butterfly's (A + C) / 2B or A - 2B + C (A and C long, B short). Each leg
// enters with its formula's value when it has one.
enum E_ArbitrageHead {
  EAHName = 0,
  EAHCounterSpread = 1,  // the long legs at their ask, the short leg at its bid
  EAHQuoteSpread = 2,    // the long legs at their bid, the short leg at its ask
  EAHLatestSpread = 3,
  EAHSpreadChange = 4,  // latest less previous close spread
  EAHPriceA = 5,        // a leg's own latest price
  EAHPriceB = 6,
  EAHPriceC = 7,
  EAHOpenSpread = 8,
  EAHPreCloseSpread = 9,
  EAHPreSettleSpread = 10,
  EAHSettleSpread = 11,  // of the legs' day averages
  EAHCount = 12,
};

struct T_ArbitrageMerch {
  CMerch* m_pMerch = nullptr;
  std::vector<CMerch*> m_aOtherMerch;      // the other merchs the formula names
  CArbitrageFormula* m_pFormula = nullptr;  // owned; null: the leg's own price
};

class CArbitrage {
 public:
  CArbitrage() = default;
  CArbitrage(const CArbitrage& Other) { *this = Other; }
  CArbitrage& operator=(const CArbitrage& Other);
  ~CArbitrage();

  // No leg chosen.
  bool IsEmpty() const;
  bool IsNeedCMerch() const { return m_eArbitrage == EABThreeMerch; }
  // The leg names joined by the spread's sign ("/" ratio, "-" difference).
  CString GetShowName() const;
  // A leg's name in the show name and in the views' leg curves: the merch's
  // name in the current language ("-" for none).
  static CString LegName(const CMerch* pMerch);
  // Every merch the legs' formulas name, each once; with bIncludeLegs the
  // model's legs come first (A, B, and C for a butterfly).
  void GetOtherMerchs(std::vector<CMerch*>& aOut, bool bIncludeLegs = false) const;
  // A price of the model (E_ArbitrageHead 1-11) from the legs' quotes;
  // KArbitragePriceNone when a leg has no quote, a price of 0, a formula
  // without value, or the spread divides by zero.
  float GetPrice(int iHead) const;
  // A spread of leg values (two or three, by the model).
  bool CalcSpread(const float* pfLegs, float& fOut) const;
  // The value of a leg: its formula over the variables (the leg's and the
  // formula merchs' names, ignoring case) or the leg's own value; false when
  // a value is missing.
  bool CalcLegValue(int iLeg, const std::function<bool(CMerch*, float&)>& Value, float& fOut) const;

  // The model as an "Arbitrage" element (UTF-16 XML text), and back: legs by
  // market id and code, found in the data centre's merchs. FromXml refuses a
  // model with a leg it cannot find, two equal legs, an unknown model or
  // spread kind, a precision outside 1-4, a formula that does not parse or
  // more than KMaxArbitrageOtherMerchs formula merchs.
  CString ToXml() const;
  bool FromXml(const TiXmlElement* pElement, CAbsCenterManager* pCenter);
  // The legs in order A, B, C.
  T_ArbitrageMerch& Leg(int i) { return i == 0 ? m_MerchA : i == 1 ? m_MerchB : m_MerchC; }
  const T_ArbitrageMerch& Leg(int i) const { return i == 0 ? m_MerchA : i == 1 ? m_MerchB : m_MerchC; }

  bool operator==(const CArbitrage& Other) const;
  bool operator!=(const CArbitrage& Other) const { return !(*this == Other); }
  bool operator<(const CArbitrage& Other) const;

  T_ArbitrageMerch m_MerchA, m_MerchB, m_MerchC;
  int m_eArbitrage = EABTwoMerch;  // E_Arbitrage
  int m_eArbPrice = EAPDiv;        // E_ArbPrice
  int m_iSaveDec = 2;              // decimals shown, 1 to 4
};

class CArbitrageNotify {
 public:
  virtual ~CArbitrageNotify() = default;
  virtual void OnArbitrageAdd(const CArbitrage& Arbitrage) = 0;
  virtual void OnArbitrageDel(const CArbitrage& Arbitrage) = 0;
  virtual void OnArbitrageModify(const CArbitrage& Before, const CArbitrage& After) = 0;
};

class CArbitrageManage {
 public:
  static CArbitrageManage* Instance();
  static void DelInstance();
  // The manager when one was made, else null (nothing is made).
  static CArbitrageManage* Existing();
  // The alarm centre goes: the manager forgets it.
  void DetachAlarmCenter(const CAlarmCenterNew* pAlarmCenter) {
    if (m_pAlarmCenter == pAlarmCenter) m_pAlarmCenter = nullptr;
  }
  // The data centre goes: the manager forgets it and the models, whose legs
  // are its merchs (they stay in the file; the next Initialize reads them).
  void DetachCenter(const CAbsCenterManager* pCenter);

  // Binds the data centre (merchs of the files, the user of the private file)
  // and the alarm centre (arbitrage alarms follow deleted and changed models),
  // and reads the models: the user's Arbitrage.xml, else the public one.
  void Initialize(CAbsCenterManager* pCenter, CAlarmCenterNew* pAlarmCenter);
  // Reads models from a file in place of those held (no notices); false, the
  // models held kept, for a missing or refused file. Models the file holds
  // that cannot be read are skipped.
  bool LoadArbitrageFile(const CString& StrPath);
  // Writes the models held (temporary file, then renamed into place).
  bool SaveArbitrageFile(const CString& StrPath) const;
  // Where changes are saved: the user's file once Initialize knew the user.
  const CString& GetSavePath() const { return m_StrSavePath; }
  void SetSavePath(const CString& StrPath) { m_StrSavePath = StrPath; }

  // False for a model the manager holds already (or, when modifying, for a
  // model it does not hold).
  bool AddArbitrage(const CArbitrage& Arbitrage);
  bool ModifyArbitrage(const CArbitrage& Before, const CArbitrage& After);
  bool DelArbitrage(const CArbitrage& Arbitrage);
  // Copies, in the order they were added.
  void GetArbitrageDatas(std::vector<CArbitrage>& aOut) const { aOut = m_aArbitrages; }
  void GetArbitrageDatasByMerch(CMerch* pMerch, std::vector<CArbitrage>& aOut) const;
  void GetArbitrageMerchs(std::vector<CMerch*>& aOut) const;

  void AddNotify(CArbitrageNotify* pNotify);
  void DelNotify(CArbitrageNotify* pNotify);

  // The model's bars from its merchs' bars (each ascending in time): a bar for
  // every time of leg A's series at which every merch the model needs has a
  // bar (a time missing in one is left out, never filled from an older bar).
  // Out 1 and 2 are legs A and B (their formula values), out 3 the spread:
  // open, close and average of the legs' open, close and average, high and
  // low their extremes, the smallest leg volume and hold, the summed amount.
  // False for an incomplete model, a needed merch without a series, or a
  // series out of time order.
  bool CombineArbitrageKLine(const CArbitrage& Arbitrage, const std::map<CMerch*, CArray<CKLine>>& mapKLines,
                             CArray<CKLine>& aOut1, CArray<CKLine>& aOut2, CArray<CKLine>& aOut3) const;

 private:
  CArbitrageManage() = default;
  int Find(const CArbitrage& Arbitrage) const;
  void SaveChanges() const;

  std::vector<CArbitrage> m_aArbitrages;
  std::vector<CArbitrageNotify*> m_aNotifies;
  CAbsCenterManager* m_pCenter = nullptr;
  CAlarmCenterNew* m_pAlarmCenter = nullptr;
  CString m_StrSavePath;
};
