#include "DlgArbitrage.h"

#include <map>
#include <memory>

#include "AbsCenterManager.h"
#include "Breed.h"
#include "DlgDownLoad.h"
#include "Language.h"
#include "Market.h"
#include "Merch.h"
#include "MerchManager.h"
#include "MessageBoxFront.h"
#include "QintorDoc.h"
#include "UtilTool.h"

namespace {

constexpr UINT kLegCaption[3] = {1473, 1474, 1475};
constexpr UINT kLegChoose[3] = {1462, 1463, 1464};
constexpr UINT kLegFormula[3] = {1465, 1466, 1467};
constexpr UINT kLegEdit[3] = {1468, 1469, 1470};

CString AppName() {
  CWinApp* app = AfxGetApp();
  return app && app->m_pszAppName ? CString(app->m_pszAppName) : CString();
}

CString Tr(const char16_t* pszKey, const char16_t* pszText) {
  return CLanguage::GetInistance().TranslateText(pszKey, pszText);
}

CMerchManager* MarketTree() {
  CQintorDoc* doc = GetAppDocument();
  CAbsCenterManager* centre = doc ? doc->m_pAbsCenterManager : nullptr;
  return centre ? &centre->GetMerchManager() : nullptr;
}

// Names resolved so far: the merch is kept by its key and found again in the
// tree at each use, so a rebuilt tree leaves nothing dangling.
struct T_VarKey {
  long m_iMarketId = 0;
  CString m_StrCode;
};
std::map<CString, T_VarKey>& VarNameCache() {
  static std::map<CString, T_VarKey> cache;
  return cache;
}

void CacheVarName(const CString& StrName, const CMerch* pMerch) {
  VarNameCache()[StrName] = T_VarKey{pMerch->m_iMarketId, pMerch->m_StrMerchCode};
}

}  // namespace

// ---- the series variable ----

bool CArbitrageFormulaVariableVar::GetValueAt(int iIndex, float& fOut) {
  if (iIndex < 0 || iIndex < m_iFirst || iIndex > m_iLast || static_cast<size_t>(iIndex) >= m_aValues.size())
    return false;
  fOut = m_aValues[static_cast<size_t>(iIndex)];
  return fOut != kNoValue;
}

bool CArbitrageFormulaVariableVar::SetValueAt(int iIndex, float fValue) {
  if (iIndex < 0 || iIndex < m_iFirst || iIndex > m_iLast) return false;
  if (static_cast<size_t>(iIndex) >= m_aValues.size()) m_aValues.resize(static_cast<size_t>(m_iLast) + 1, kNoValue);
  m_aValues[static_cast<size_t>(iIndex)] = fValue;
  return true;
}

// ---- the leg-formula dialog ----

BEGIN_MESSAGE_MAP(CDlgArbiFormular, CDialogEx)
ON_BN_CLICKED(1477, OnBtnCheck)
ON_BN_CLICKED(1478, OnBtnInsertMerch)
END_MESSAGE_MAP()

CDlgArbiFormular::CDlgArbiFormular(CWnd* pParent) : CDialogEx(IDD_ARBI_FORMULAR, pParent) {}

void CDlgArbiFormular::InitFormula(CMerch* pLegMerch, const CArbitrageFormula* pFormula,
                                   const std::vector<CMerch*>& aMerchs) {
  m_aFormulaMerchs = aMerchs;
  m_pLegMerch = pLegMerch;
  m_formula = pFormula ? *pFormula : CArbitrageFormula();
  if (m_pLegMerch) m_formula.AddSpecialVarName(m_pLegMerch->GetMerchCodeVarName());
  for (CMerch* m : aMerchs)
    if (m) m_formula.AddSpecialVarName(m->GetMerchCodeVarName());
}

BOOL CDlgArbiFormular::OnInitDialog() {
  CDialogEx::OnInitDialog();
  CLanguage::GetInistance().TranslateDialog(m_hWnd, u"543");
  m_StrFormula = m_formula.GetFormula();
  if (m_StrFormula.IsEmpty() && m_pLegMerch) m_StrFormula = m_pLegMerch->GetMerchCodeVarName();
  SetDlgItemText(1476, m_StrFormula);
  if (CWnd* edit = GetDlgItem(1476)) {
    edit->SetFocus();
    const int end = m_StrFormula.GetLength();
    edit->SendMessage(EM_SETSEL, end, end);
    edit->SendMessage(EM_SCROLLCARET, 0, 0);
  }
  return FALSE;  // the focus is set
}

void CDlgArbiFormular::ClearVarNameCache() { VarNameCache().clear(); }

CMerch* CDlgArbiFormular::FindMerchByVarName(const CString& StrName) {
  CMerchManager* tree = MarketTree();
  if (!tree) return nullptr;
  auto it = VarNameCache().find(StrName);
  if (it != VarNameCache().end()) {
    CMerch* merch = nullptr;
    if (tree->FindMerch(it->second.m_StrCode, it->second.m_iMarketId, merch) && merch) return merch;
    VarNameCache().erase(it);  // gone from the tree
  }
  for (INT_PTR b = 0; b < tree->m_BreedListPtr.GetSize(); ++b) {
    CBreed* breed = tree->m_BreedListPtr[b];
    for (INT_PTR k = 0; breed && k < breed->m_MarketListPtr.GetSize(); ++k) {
      CMarket* market = breed->m_MarketListPtr[k];
      for (INT_PTR i = 0; market && i < market->m_MerchsPtr.GetSize(); ++i) {
        CMerch* merch = market->m_MerchsPtr[i];
        // by market and code, or by the merch's name as an alias
        if (merch && (merch->GetMerchCodeVarName().CollateNoCase(StrName) == 0 ||
                      merch->GetMerchVarName().CollateNoCase(StrName) == 0)) {
          CacheVarName(StrName, merch);
          return merch;
        }
      }
    }
  }
  return nullptr;
}

bool CDlgArbiFormular::CheckFormula() {
  m_aFormulaMerchs.clear();
  if (!m_formula.TestFormula()) return false;
  CArbitrageFormula::VariableMap vars;
  m_formula.GetUnInitializedVariables(vars);
  std::vector<std::unique_ptr<CArbitrageFormulaVariableVar>> made;
  for (auto& [name, value] : vars) {
    CMerch* merch = FindMerchByVarName(name);
    if (!merch) continue;
    if (merch != m_pLegMerch) m_aFormulaMerchs.push_back(merch);
    made.push_back(std::make_unique<CArbitrageFormulaVariableVar>());
    value = made.back().get();
  }
  const bool ok = m_formula.TestFormula(vars);
  vars.clear();
  return ok;
}

void CDlgArbiFormular::OnBtnCheck() {
  CString text;
  GetDlgItemText(1476, text);
  m_formula.SetFormula(text);
  if (CheckFormula()) {
    LgMessageBox(u"公式合法!", AppName(), MB_OK);
    return;
  }
  CString message;
  message.Format(u"错误信息:\n%s 位置:%d!", m_formula.GetLastErrorText().GetString(), m_formula.GetErrorPos());
  LgMessageBox(message, AppName(), MB_ICONEXCLAMATION);
}

void CDlgArbiFormular::OnBtnInsertMerch() {
  std::vector<CMerch*> chosen;
  if (!ChooseMerchsByDialog(chosen, 0, nullptr, nullptr) || chosen.empty() || !chosen.front()) return;
  CMerch* merch = chosen.front();
  const CString name = merch->GetMerchCodeVarName();
  if (CWnd* edit = GetDlgItem(1476)) {
    edit->SetFocus();
    const CString insert = u"(" + name + u")";
    edit->SendMessage(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(insert.GetString()));
  }
  CacheVarName(name, merch);
  if (merch != m_pLegMerch) m_formula.AddSpecialVarName(name);
}

void CDlgArbiFormular::OnOK() {
  CString text;
  GetDlgItemText(1476, text);
  m_StrFormula = text;
  if (text.IsEmpty()) {
    EndDialog(IDOK);
    return;
  }
  m_formula.SetFormula(text);
  if (CheckFormula()) {
    EndDialog(IDOK);
    return;
  }
  CString message;
  message.Format(u"公式非法, 不会保存, 是否继续？\r\n错误内容: %s\r\n位置:%d", m_formula.GetLastErrorText().GetString(),
                 m_formula.GetErrorPos());
  if (LgMessageBox(message, AppName(), MB_YESNO) == IDYES) {
    m_StrFormula.Empty();
    EndDialog(IDCANCEL);
  }
}

// ---- the model dialog ----

BEGIN_MESSAGE_MAP(CDlgArbitrage, CDialogEx)
ON_BN_CLICKED(1462, OnChooseA)
ON_BN_CLICKED(1463, OnChooseB)
ON_BN_CLICKED(1464, OnChooseC)
ON_BN_CLICKED(1468, OnFormulaA)
ON_BN_CLICKED(1469, OnFormulaB)
ON_BN_CLICKED(1470, OnFormulaC)
ON_CBN_SELCHANGE(1471, OnSelChangeModel)
ON_EN_CHANGE(1479, OnChangePrecision)
END_MESSAGE_MAP()

namespace {
// A leg's role ("A多"), with its merch's name once one is chosen ("A多 松禾").
CString LegCaption(int iLeg, const CMerch* pMerch) {
  static const char16_t* const kKeys[3] = {u"dlgarbitrage_500_0", u"dlgarbitrage_500_1", u"dlgarbitrage_500_2"};
  static const char16_t* const kRoles[3] = {u"A多", u"B空", u"C多"};
  CString caption = Tr(kKeys[iLeg], kRoles[iLeg]);
  if (pMerch) caption += u" " + CUtilTool::GetInistance().GetMerchNameUseLanguage(*pMerch, EGMMDispFirst);
  return caption;
}
}  // namespace

CDlgArbitrage::CDlgArbitrage(CWnd* pParent) : CDialogEx(IDD_ARBITRAGE, pParent) {
  for (int i = 0; i < 3; ++i) m_aStrCaption[i] = LegCaption(i, nullptr);
}

void CDlgArbitrage::SetArbitrage(bool bNew, const CArbitrage* pArbitrage) {
  if (bNew) {
    m_bNew = true;
    return;
  }
  if (!pArbitrage) return;
  m_bNew = false;
  m_arbitrage = *pArbitrage;
  m_before = *pArbitrage;
}

void CDlgArbitrage::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  for (int i = 0; i < 3; ++i) {
    DDX_Text(pDX, static_cast<int>(kLegCaption[i]), m_aStrCaption[i]);
    DDX_Text(pDX, static_cast<int>(kLegFormula[i]), m_aStrFormula[i]);
  }
  DDX_Text(pDX, 1479, m_uiDecimals);
}

BOOL CDlgArbitrage::OnInitDialog() {
  CDialogEx::OnInitDialog();
  CLanguage::GetInistance().TranslateDialog(m_hWnd, u"542");
  FillControls();
  return TRUE;
}

bool CDlgArbitrage::UiNotifyUpdate() {
  if (m_hWnd) FillControls();
  return true;
}

void CDlgArbitrage::ShowLegC(bool bShow) {
  for (UINT id : {kLegCaption[2], kLegChoose[2], kLegEdit[2], kLegFormula[2]})
    if (CWnd* w = GetDlgItem(id)) w->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

void CDlgArbitrage::FillControls() {
  m_bFilling = true;
  auto fill = [&](UINT id, std::initializer_list<std::pair<const char16_t*, const char16_t*>> items) {
    CWnd* combo = GetDlgItem(id);
    if (!combo) return;
    combo->SendMessage(CB_RESETCONTENT);
    int data = 0;
    for (const auto& [key, text] : items) {
      const CString shown = Tr(key, text);
      const LRESULT at = combo->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.GetString()));
      combo->SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(at), data++);
    }
    combo->SendMessage(CB_SETCURSEL, 0);
  };
  fill(1471, {{u"dlgarbitrage_510_0", u"两腿套利"}, {u"dlgarbitrage_510_1", u"蝶式套利"}});
  fill(1472, {{u"dlgarbitrage_520_0", u"多/空"}, {u"dlgarbitrage_520_1", u"多-空"}});
  if (!m_bNew) {
    auto select = [&](UINT id, int value) {
      CWnd* combo = GetDlgItem(id);
      const int n = combo ? static_cast<int>(combo->SendMessage(CB_GETCOUNT)) : 0;
      for (int i = 0; i < n; ++i)
        if (static_cast<int>(combo->SendMessage(CB_GETITEMDATA, i)) == value) combo->SendMessage(CB_SETCURSEL, i);
    };
    select(1471, m_arbitrage.m_eArbitrage);
    select(1472, m_arbitrage.m_eArbPrice);
    const int legs = m_arbitrage.m_eArbitrage == EABThreeMerch ? 3 : 2;
    if (legs == 3) ShowLegC(true);
    for (int i = 0; i < legs; ++i) {
      const T_ArbitrageMerch& leg = m_arbitrage.Leg(i);
      m_aStrCaption[i] = LegCaption(i, leg.m_pMerch);
      if (leg.m_pFormula) m_aStrFormula[i] = leg.m_pFormula->GetFormula();
    }
    m_uiDecimals = static_cast<UINT>(m_arbitrage.m_iSaveDec);
  }
  UpdateData(FALSE);
  m_bFilling = false;
}

void CDlgArbitrage::OnSelChangeModel() {
  CWnd* combo = GetDlgItem(1471);
  const LRESULT at = combo ? combo->SendMessage(CB_GETCURSEL) : CB_ERR;
  if (at == CB_ERR) return;
  ShowLegC(combo->SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(at)) == 1);
}

void CDlgArbitrage::OnChangePrecision() {
  if (m_bFilling || !GetDlgItem(1479)) return;
  CString text;
  GetDlgItemText(1479, text);
  const int value = text.IsEmpty() ? 0 : _wtoi(text.GetString());
  if (value >= 1 && value <= 4) return;
  m_bFilling = true;  // the write below changes the edit again
  SetDlgItemText(1479, u"2");
  m_bFilling = false;
}

void CDlgArbitrage::ChooseLegMerch(int iLeg) {
  if (iLeg < 0 || iLeg > 2) return;
  std::vector<CMerch*> chosen;
  if (!ChooseMerchsByDialog(chosen, 0, nullptr, this)) return;
  if (chosen.size() != 1 || !chosen.front()) return;
  UpdateData(TRUE);
  T_ArbitrageMerch& leg = m_arbitrage.Leg(iLeg);
  if (chosen.front() != leg.m_pMerch) {
    // the old formula goes, and the merchs it named with it
    delete leg.m_pFormula;
    leg.m_pFormula = nullptr;
    leg.m_aOtherMerch.clear();
    m_aStrFormula[iLeg].Empty();
  }
  leg.m_pMerch = chosen.front();
  m_aStrCaption[iLeg] = LegCaption(iLeg, leg.m_pMerch);
  UpdateData(FALSE);
}

void CDlgArbitrage::EditLegFormula(int iLeg) {
  if (iLeg < 0 || iLeg > 2) return;
  T_ArbitrageMerch& leg = m_arbitrage.Leg(iLeg);
  if (!leg.m_pMerch) {
    LgMessageBox(Tr(u"dlgarbitrage_530_0", u"请先选择商品"), AppName(), MB_ICONEXCLAMATION);
    return;
  }
  UpdateData(TRUE);
  CDlgArbiFormular dlg;
  dlg.InitFormula(leg.m_pMerch, leg.m_pFormula, leg.m_aOtherMerch);
  const INT_PTR result = s_fnFormulaRunner ? s_fnFormulaRunner(dlg) : dlg.DoModal();
  if (result == IDOK) {
    if (dlg.GetFormulaText().IsEmpty()) {
      delete leg.m_pFormula;
      leg.m_pFormula = nullptr;
      m_aStrFormula[iLeg].Empty();
    } else {
      if (!leg.m_pFormula) leg.m_pFormula = new CArbitrageFormula;
      dlg.CopyFormulaTo(*leg.m_pFormula);
      dlg.GetFormulaMerchs(leg.m_aOtherMerch);
      m_aStrFormula[iLeg] = dlg.GetFormulaText();
    }
  }
  UpdateData(FALSE);
}

bool CDlgArbitrage::CheckInput() {
  auto refuse = [&](const char16_t* pszKey, const char16_t* pszText) {
    LgMessageBox(Tr(pszKey, pszText), AppName(), MB_ICONEXCLAMATION);
    return false;
  };
  auto selected = [&](UINT id, int& value) {
    CWnd* combo = GetDlgItem(id);
    const LRESULT at = combo ? combo->SendMessage(CB_GETCURSEL) : CB_ERR;
    if (at == CB_ERR) return false;
    value = static_cast<int>(combo->SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(at)));
    return true;
  };
  if (!UpdateData(TRUE)) return false;
  int model = 0, spread = 0;
  if (!selected(1471, model)) return refuse(u"dlgarbitrage_530_1", u"请选择套利模型");
  m_arbitrage.m_eArbitrage = model;
  if (!selected(1472, spread)) return refuse(u"dlgarbitrage_530_2", u"请选择价差模型");
  m_arbitrage.m_eArbPrice = spread;
  CMerch* a = m_arbitrage.m_MerchA.m_pMerch;
  CMerch* b = m_arbitrage.m_MerchB.m_pMerch;
  if (!a) return refuse(u"dlgarbitrage_530_3", u"请选择商品(A多)");
  if (!b) return refuse(u"dlgarbitrage_530_4", u"请选择商品(B空)");
  const bool butterfly = model == EABThreeMerch;
  if (butterfly && !m_arbitrage.m_MerchC.m_pMerch) return refuse(u"dlgarbitrage_530_5", u"请选择商品(C多)");
  if (!butterfly) {
    m_arbitrage.m_MerchC.m_pMerch = nullptr;
    delete m_arbitrage.m_MerchC.m_pFormula;
    m_arbitrage.m_MerchC.m_pFormula = nullptr;
  }
  CMerch* c = m_arbitrage.m_MerchC.m_pMerch;
  if (a == b || (butterfly && (a == c || b == c))) return refuse(u"dlgarbitrage_530_6", u"不能选择重复商品!");
  if (m_uiDecimals < 1 || m_uiDecimals > 4) return refuse(u"dlgarbitrage_530_7", u"保留位数应该在 1 到 4 之间!");
  m_arbitrage.m_iSaveDec = static_cast<int>(m_uiDecimals);
  CArbitrageManage* manager = CArbitrageManage::Instance();
  if (m_bNew)
    manager->AddArbitrage(m_arbitrage);
  else
    manager->ModifyArbitrage(m_before, m_arbitrage);
  return true;
}

void CDlgArbitrage::OnOK() {
  if (CheckInput()) EndDialog(IDOK);
}
