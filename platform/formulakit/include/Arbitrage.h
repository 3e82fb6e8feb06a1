// Arbitrage models: two or three legs (merchs), each with an optional
// price-conversion formula, a spread kind and a precision; the manager that
// holds the user's models and tells its receivers about changes. UI thread
// only: the manager calls its receivers on the thread that changed it.
#pragma once

#include <map>
#include <vector>

#include "AfxString.h"

class CMerch;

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
  // Every merch the legs' formulas name, each once.
  void GetOtherMerchs(std::vector<CMerch*>& aOut) const;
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

 private:
  CArbitrageManage() = default;
  int Find(const CArbitrage& Arbitrage) const;

  std::vector<CArbitrage> m_aArbitrages;
  std::vector<CArbitrageNotify*> m_aNotifies;
};
