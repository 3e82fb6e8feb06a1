/*
 * Runs the editor for one formula: its name, text, parameters, lines and extra Y values are edited
 * in a clone, tested with CFormularCompute and written to that clone on OK. OnInitDialog fills the
 * controls from m_pWorking. The parameter table lives in m_aStrParams, and the four visible rows
 * are a window onto it that has to be stored before the page changes or the table is read.
 * TestFormula checks the table, compiles the text and reports through m_iErrorPos (-1 for
 * success), m_StrError and m_iErrorRow; OnOK stores nothing until it has passed. While the user
 * types, HighlightFormula recompiles the text and colours the changed part.
 */
#include "TaiKlineDlgEditScreenStock.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>

#include "DialogEDITZBGSHS.h"
#include "DlgUserCycle.h"
#include "FormulaDialogCommon.h"
#include "FormulaFunctions.h"
#include "FormulaLib.h"
#include "FormularCompute.h"
#include "IndexContentXml.h"
#include "Language.h"
#include "MessageBoxFront.h"
#include "StringHelper.h"
#include "TextCoding.h"

using formuladlg::AppName;
using formuladlg::Tr;

namespace {

// The bits that OnSelectPeriods clears before it adds the new choice. Together they make 0x77FF,
// so 0x800 and the higher bits of m_dwFlag outlive a change of periods; a period bit missing here
// could be set but not cleared again.
constexpr DWORD kPeriodBits[] = {0x1,    0x2,  0x4,  0x8,   0x10,  0x20,  0x2000,
                                 0x4000, 0x40, 0x80, 0x100, 0x200, 0x400, 0x1000};
// Indexed by token kind, which HighlightFormula clamps to 0..9. A COLORREF is laid out as
// 0x00BBGGRR, so 0xFF0000 is blue and 0x0000FF is red; kinds 6 to 9 are black.
constexpr COLORREF kTokenColours[10] = {0xFF0000, 0x009600, 0x000078, 0x0000FF, 0xFFFF00, 0x780000, 0, 0, 0, 0};
// The output names a trade formula may use. TestFormula compares them without regard to case,
// because the text it compiles has been made lower case.
constexpr const char16_t* kTradeOutputs[] = {u"ENTERLONG", u"EXITLONG", u"ENTERSHORT", u"EXITSHORT"};
// The rich edits' procedures before the upper-casing one, by window.
std::map<HWND, WNDPROC>& OldProcs() {
  // A function-local static is built on the first call, so the map exists before the first window
  // is hooked, whatever the order of static construction.
  static std::map<HWND, WNDPROC> s_procs;
  return s_procs;
}

// Takes out plain spaces at every position, so "A B" gives "AB". Tabs and line breaks stay, which
// is why TestFormula removes \r and \n itself before it asks whether the text is empty.
CString NoSpaces(const CString& s) {
  CString t = s;
  t.Remove(u' ');
  return t;
}

// Formula text and parameter names both pass through here before they reach CFormularCompute, so a
// parameter entered as N matches an n in the text.
CString Lower(const CString& s) {
  CString t = s;
  t.MakeLower();
  return t;
}

// The function catalogue in the rich edit's tip form, built once.
void InstallFunctionTips() {
  // SetDataFunc gets a bare pointer to this table, so it has to live until the program ends. The
  // filled pointer also tells later dialogs that the work is done.
  static std::unique_ptr<dataFunc[]> s_table;
  static int s_count = 0;
  if (s_table) return;
  const int n = KFormulaFunctionEntries;
  // Sized for every catalogue entry, though those with a group flag other than 0 are skipped. The
  // number filled is s_count, not n.
  s_table = std::make_unique<dataFunc[]>(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const T_FormulaFunctionEntry& e = GetFormulaFunction(i);
    if (e.m_iGroupFlag != 0) continue;
    CString text = e.m_StrDisplay;
    // a name without arguments takes "-" before its description
    const int dash = text.Find(u"---");
    // "ABC---text" becomes "ABC----text", while "ABC(X)---text" stays as it is because of the
    // bracket before the dashes.
    if (dash > 0 && text.Left(dash).Find(u'(') < 0) text.Insert(dash, u"-");
    // Longer texts are cut. The terminator goes to index len, at most 1025, so szText needs room
    // for 1026 characters.
    const int len = std::min(text.GetLength(), 1025);
    std::char_traits<char16_t>::copy(s_table[s_count].szText, text.GetString(), static_cast<size_t>(len));
    s_table[s_count].szText[len] = 0;
    ++s_count;
  }
  CRichEditFormular::SetDataFunc(s_table.get(), s_count);
}

}  // namespace

// clang-format off
const int CTaiKlineDlgEditScreenStock::kRowIds[4][kColumns] = {
  {1068, 1034, 1038, 1043, 1048},
  {1024, 1037, 1039, 1044, 1049},
  {1026, 1033, 1040, 1045, 1050},
  {1032, 1036, 1042, 1046, 1051},
};
// The ids do not run evenly, so the edits are reached by index through these tables. Their order
// is the order of the stored values: OnOK reads from the front and stops at the first empty edit.
const int CTaiKlineDlgEditScreenStock::kLineIds[KMaxFormularLines] = {1035, 1041, 1047, 1052, 1053, 1054, 1055};
const int CTaiKlineDlgEditScreenStock::kExtraYIds[KMaxFormularExtraY] = {1056, 1057, 1059, 1061};
// clang-format on

BEGIN_MESSAGE_MAP(CTaiKlineDlgEditScreenStock, CDialogEx)
ON_BN_CLICKED(CTaiKlineDlgEditScreenStock::kIdTest, OnTestFormula)
ON_BN_CLICKED(CTaiKlineDlgEditScreenStock::kIdInsert, OnInsertFunction)
ON_BN_CLICKED(CTaiKlineDlgEditScreenStock::kIdMain, OnMainChart)
ON_BN_CLICKED(CTaiKlineDlgEditScreenStock::kIdSub, OnSubChart)
ON_BN_CLICKED(CTaiKlineDlgEditScreenStock::kIdPeriods, OnSelectPeriods)
ON_NOTIFY(TCN_SELCHANGE, CTaiKlineDlgEditScreenStock::kIdTab, OnParamPageChanged)
ON_EN_CHANGE(CTaiKlineDlgEditScreenStock::kIdText, OnFormulaChange)
ON_WM_CTLCOLOR()
ON_WM_SIZE()
ON_MESSAGE(WM_HELP, OnHelpMsg)
END_MESSAGE_MAP()

CTaiKlineDlgEditScreenStock::CTaiKlineDlgEditScreenStock(CFormulaLib* pLib, CFormularContent* pContent, CWnd* pParent)
    : CDialogEx(IDD, pParent),
      m_pLib(pLib),
      m_pSnapshot(pContent ? pContent->Clone() : new CFormularContent()),
      m_pWorking(pContent ? pContent->Clone() : new CFormularContent()) {
  // These come from the clone, so a null pContent opens with the values of an empty
  // CFormularContent. Nothing is written to pContent itself, so Cancel needs no undo.
  m_StrName = m_pWorking->m_StrName;
  m_bCommon = m_pWorking->m_bOften;
  m_StrDesc = LgConvertTS(m_pWorking->m_StrDesc);
  m_StrExplain = LgConvertTS(m_pWorking->m_StrExplain);
  // The dialog holds a rich edit, whose window class must be registered before the dialog window
  // is created, or the creation fails.
  AfxInitRichEdit();
}

CTaiKlineDlgEditScreenStock::~CTaiKlineDlgEditScreenStock() {
  // The dialog owns both clones, so a caller that wants the edited formula must take it from
  // m_pWorking before the dialog object is gone.
  delete m_pSnapshot;
  delete m_pWorking;
}

void CTaiKlineDlgEditScreenStock::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, kIdName, m_StrName);
  DDX_Text(pDX, kIdDesc, m_StrDesc);
  DDX_Text(pDX, kIdExplain, m_StrExplain);
  DDX_Check(pDX, kIdCommon, m_bCommon);
  // The four values above travel both ways on every UpdateData. The controls are attached once, on
  // the first transfer to the screen; afterwards m_BtnOk has a window and the rest is skipped.
  if (pDX->m_bSaveAndValidate || m_BtnOk.m_hWnd) return;
  DDX_Control(pDX, IDOK, m_BtnOk);
  DDX_Control(pDX, IDCANCEL, m_BtnCancel);
  DDX_Control(pDX, kIdInsert, m_BtnInsert);
  DDX_Control(pDX, kIdTest, m_BtnTest);
  DDX_Control(pDX, kIdPeriods, m_BtnPeriods);
  for (int r = 0; r < 4; ++r) {
    DDX_Control(pDX, kRowIds[r][0], m_aEditParamName[r]);
    for (int c = 0; c < 3; ++c) DDX_Control(pDX, kRowIds[r][c + 1], m_aEditParamValue[r][c]);
    DDX_Control(pDX, kRowIds[r][4], m_aEditParamDesc[r]);
  }
  for (int i = 0; i < KMaxFormularLines; ++i) DDX_Control(pDX, kLineIds[i], m_aEditLines[i]);
  for (int i = 0; i < KMaxFormularExtraY; ++i) DDX_Control(pDX, kExtraYIds[i], m_aEditExtraY[i]);
  DDX_Control(pDX, kIdTab, m_Tab);
  DDX_Control(pDX, kIdName, m_EditName);
  DDX_Control(pDX, kIdText, m_RichEdit);
}

// ---- small conversions ----

CString CTaiKlineDlgEditScreenStock::GetParamEditText(int iRow, int iColumn) {
  // iRow counts within the visible page, 0 to 3, not within the whole table. The columns are name,
  // maximum, minimum, default and description, the same order as in m_aStrParams.
  if (iRow < 0 || iRow > 3 || iColumn < 0 || iColumn >= kColumns || !m_hWnd) return CString();
  CString s;
  GetDlgItemText(kRowIds[iRow][iColumn], s);
  return s;
}

void CTaiKlineDlgEditScreenStock::SetParamEditText(int iRow, int iColumn, const CString& StrText) {
  if (iRow < 0 || iRow > 3 || iColumn < 0 || iColumn >= kColumns || !m_hWnd) return;
  SetDlgItemText(kRowIds[iRow][iColumn], StrText);
}

float CTaiKlineDlgEditScreenStock::TextToFloat(const CString& StrText) {
  // strtod stops at the first character that does not continue the number and gives 0 when there
  // is none, so an empty edit reads as 0. Callers that must tell empty from zero test the text
  // first.
  const std::string s = qtstr::ToUtf8(StrText);
  return static_cast<float>(std::strtod(s.c_str(), nullptr));
}

CString CTaiKlineDlgEditScreenStock::FloatToText(float fValue) {
  // An absent value shows as an empty edit, so it is not mistaken for a real figure.
  if (fValue == KFormularParamAbsent) return CString();
  CString s;
  s.Format(u"%.4f", fValue);
  // The zeros go first and the point second: 12.5 passes through "12.5000" to "12.5", and 100
  // through "100.0000" and "100." to "100". The point keeps the first trim away from the zeros of
  // the whole part.
  s.TrimRight(u'0');
  s.TrimRight(u'.');
  return s;
}

// Looks at the characters alone, so an exponent or a space is refused. An empty text passes, and
// TestFormula therefore tests for empty before it calls this.
bool CTaiKlineDlgEditScreenStock::IsNumberText(const CString& StrText) {
  for (int i = 0; i < StrText.GetLength(); ++i) {
    const char16_t c = StrText[i];
    if (c != u'+' && c != u'-' && c != u'.' && (c < u'0' || c > u'9')) return false;
  }
  return true;
}

bool CTaiKlineDlgEditScreenStock::CheckParamName(const CString& StrName) {
  const CString name = NoSpaces(StrName);
  // Characters from 0x80 up count as letters, which admits Chinese names. The range from A to z
  // also takes in the underscore, so a leading one needs the separate test below; later in the
  // name it is allowed.
  auto letter = [](char16_t c) { return (c >= u'A' && c <= u'z') || c >= 0x80; };
  if (name.IsEmpty() || !letter(name[0]) || name[0] == u'_') {
    m_StrError = Tr(u"CTaiKlineDlgEditScreenStock_1208_0", u"参数名必须以字母开头");
    return false;
  }
  for (int i = 1; i < name.GetLength(); ++i) {
    const char16_t c = name[i];
    if (!letter(c) && (c < u'0' || c > u'9')) {
      m_StrError = Tr(u"CTaiKlineDlgEditScreenStock_1219_0", u"参数名组成非法");
      return false;
    }
  }
  return true;
}

// Looks in the system index and then in the user index, skipping a store that is null. Without a
// library no name counts as taken.
bool CTaiKlineDlgEditScreenStock::NameExists(const CString& StrName) const {
  if (!m_pLib) return false;
  for (CIndexContentXml* store : {m_pLib->GetSysIndex(), m_pLib->GetUserIndex()})
    if (store && store->Get(StrName)) return true;
  return false;
}

CString CTaiKlineDlgEditScreenStock::GetFormulaText() const {
  if (!m_RichEdit.m_hWnd) return CString();
  CString s;
  m_RichEdit.GetWindowText(s);
  // The rich edit counts a line end as one character. With "\r\n" reduced to "\r", an offset in
  // this text is also a position in the control, which both the error caret and the colouring
  // depend on.
  s.Replace(u"\r\n", u"\r");
  return s;
}

// ---- opening ----

LRESULT CALLBACK CTaiKlineDlgEditScreenStock::FormulaEditWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  auto it = OldProcs().find(hWnd);
  // Read before the WM_NCDESTROY branch erases the entry, since the last message still has to be
  // passed on to the old procedure.
  const WNDPROC old = it == OldProcs().end() ? nullptr : it->second;
  // Typed letters turn into capitals on their way to the control. Pasted text does not come as
  // WM_CHAR and keeps its case.
  if (uMsg == WM_CHAR && wParam >= 'a' && wParam <= 'z') wParam = wParam - 'a' + 'A';
  if (uMsg == WM_NCDESTROY) {
    // Windows may give the same handle to a later window, so an entry left behind would make
    // OnInitDialog take that window for one already hooked.
    OldProcs().erase(hWnd);
    if (old) ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
  }
  return old ? ::CallWindowProcW(old, hWnd, uMsg, wParam, lParam) : ::DefWindowProcW(hWnd, uMsg, wParam, lParam);
}

BOOL CTaiKlineDlgEditScreenStock::OnInitDialog() {
  // The base class has to run first: its UpdateData attaches the member controls through
  // DoDataExchange, and the code below uses m_RichEdit and m_Tab.
  CDialogEx::OnInitDialog();
  CLanguage::GetInistance().TranslateDialog(m_hWnd, u"260");
  formuladlg::SetSmallIcon(this);
  InstallFunctionTips();
  // caption by kind, new (no name) or existing
  static const char16_t* const kNew[4][2] = {{u"CTaiKlineDlgEditScreenStock_911_0", u"新建技术指标公式"},
                                             {u"CTaiKlineDlgEditScreenStock_944_0", u"新建五彩 K 线公式"},
                                             {u"CTaiKlineDlgEditScreenStock_922_0", u"新建条件选股指标公式"},
                                             {u"CTaiKlineDlgEditScreenStock_933_0", u"新建交易指标公式"}};
  static const char16_t* const kOld[4][2] = {{u"CTaiKlineDlgEditScreenStock_915_0", u"技术指标公式[%s]"},
                                             {u"CTaiKlineDlgEditScreenStock_948_0", u"五彩 K 线公式[%s]"},
                                             {u"CTaiKlineDlgEditScreenStock_926_0", u"条件选股指标公式[%s]"},
                                             {u"CTaiKlineDlgEditScreenStock_937_0", u"交易指标公式[%s]"}};
  // The formula type is the row in both caption tables, so their order must follow the enum. The
  // clamp keeps an unexpected value inside the four rows.
  const int kind = std::clamp(static_cast<int>(m_pWorking->m_eFormularType), 0, 3);
  CString caption;
  if (m_pWorking->m_StrName.IsEmpty())
    caption = Tr(kNew[kind][0], kNew[kind][1]);
  else
    caption.Format(Tr(kOld[kind][0], kOld[kind][1]), m_pWorking->m_StrName.GetString());
  SetWindowTextEx(caption);
  UpdateData(FALSE);

  LOGFONT lf{};
  lf.lfHeight = -13;
  lf.lfWeight = 400;
  lf.lfCharSet = 134;
  lf.lfOutPrecision = 1;
  lf.lfClipPrecision = 2;
  lf.lfQuality = 1;
  lf.lfPitchAndFamily = 1;
  // Eight characters are copied without a terminator; the zero-filled LOGFONT supplies it.
  std::char_traits<char16_t>::copy(lf.lfFaceName, u"Fixedsys", 8);
  // A control does not take ownership of the font it is given, so the font is static and shared by
  // all editors instead of dying with this call.
  static CFont s_font;
  if (!s_font.GetSafeHandle()) s_font.CreateFontIndirect(&lf);
  m_RichEdit.SetFont(&s_font);
  // Hooking the same window twice would store FormulaEditWndProc as its own predecessor, and every
  // message would then call itself without end.
  if (!OldProcs().count(m_RichEdit.m_hWnd)) {
    const LONG_PTR old = ::SetWindowLongPtrW(
        m_RichEdit.m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CTaiKlineDlgEditScreenStock::FormulaEditWndProc));
    OldProcs()[m_RichEdit.m_hWnd] = reinterpret_cast<WNDPROC>(old);
  }

  if (!m_bPagesInserted) {
    m_Tab.InsertItem(0, Tr(u"CTaiKlineDlgEditScreenStock_982_0", u"参数1-4"));
    m_Tab.InsertItem(1, Tr(u"CTaiKlineDlgEditScreenStock_983_0", u"参数5-8"));
    m_Tab.InsertItem(2, Tr(u"CTaiKlineDlgEditScreenStock_984_0", u"参数9-12"));
    m_Tab.InsertItem(3, Tr(u"CTaiKlineDlgEditScreenStock_985_0", u"参数13-16"));
    m_bPagesInserted = true;
  }
  CheckRadioButton(kIdMain, kIdSub, (m_pWorking->m_dwFlag & KFormularMainChart) ? kIdMain : kIdSub);
  if (!m_pWorking->m_bCanRename) m_EditName.SetReadOnly(TRUE);

  // the text, a line after every statement
  CString text;
  const CString& src = m_pWorking->m_StrFormular;
  // "A:1;B:2;" becomes "A:1;\rB:2;": a semicolon that already ends its line, or ends the text,
  // gets no second break.
  for (int i = 0; i < src.GetLength(); ++i) {
    text += src[i];
    if (src[i] == u';' && i + 1 < src.GetLength() && src[i + 1] != u'\r' && src[i + 1] != u'\n') text += u'\r';
  }
  if (m_pWorking->m_eFormularType == EFTTradeChose && src.IsEmpty())
    text = u"ENTERLONG: ;\nEXITLONG: ;\nENTERSHORT: ;\nEXITSHORT: ;";
  m_RichEdit.SetWindowText(text);
  if (m_bTextReadOnly) m_RichEdit.SetReadOnly(TRUE);
  m_RichEdit.SetFocus();

  m_pWorking->InitDefaultValArray();
  m_bCommon = m_pWorking->m_bOften;
  // The stored count is capped at the number of edits, so a larger one cannot run past the id
  // table.
  for (int i = 0; i < std::min<int>(m_pWorking->m_iLineNum, KMaxFormularLines); ++i)
    SetDlgItemText(kLineIds[i], FloatToText(m_pWorking->m_aLines[i]));
  for (int i = 0; i < std::min<int>(m_pWorking->m_iExtraYNum, KMaxFormularExtraY); ++i)
    SetDlgItemText(kExtraYIds[i], FloatToText(m_pWorking->m_aExtraY[i]));
  // Mode 0 fills the four visible rows and mode 2 the whole of m_aStrParams. Both are needed,
  // because the first page change stores the edits back into the table.
  LoadParams(0);
  LoadParams(2);

  UpdateData(TRUE);
  // Comes after LoadParams, because the compile needs the parameter names from m_aStrParams, and
  // before change events are switched on.
  HighlightFormula();
  // A rich edit sends EN_CHANGE only when its event mask asks for it; without this line
  // OnFormulaChange would not be called.
  m_RichEdit.SetEventMask(m_RichEdit.GetEventMask() | ENM_CHANGE);
  s_bColourOnChange = true;

  // The other kinds have no lines, extra Y values, chart choice or periods. The formula text grows
  // down to the bottom of the first extra Y edit to use the space.
  if (m_pWorking->m_eFormularType != EFTNormal) {
    for (int id : {kIdMain, kIdSub, 1324, 1325, kIdCommon, kIdPeriods})
      if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_HIDE);
    for (CEdit& e : m_aEditLines) e.ShowWindow(SW_HIDE);
    for (CEdit& e : m_aEditExtraY) e.ShowWindow(SW_HIDE);
    CRect rcText, rcLast;
    m_RichEdit.GetWindowRect(&rcText);
    m_aEditExtraY[0].GetWindowRect(&rcLast);
    // GetWindowRect gives screen coordinates, while MoveWindow expects those of the dialog's
    // client area.
    ScreenToClient(&rcText);
    ScreenToClient(&rcLast);
    rcText.bottom = rcLast.bottom;
    m_RichEdit.MoveWindow(&rcText);
  }
  CRect client;
  GetClientRect(&client);
  m_sizeOpened = client.Size();
  // Set last: OnSize and OnFormulaChange do nothing before this, so messages sent during the
  // set-up cannot move or recolour the text.
  m_bOpened = true;
  return FALSE;  // the focus is on the formula text
}

void CTaiKlineDlgEditScreenStock::LoadParams(int iMode) {
  // A count above the array size is taken as no parameters at all, not cut down to the maximum.
  const int count = m_pWorking->m_iParamNum > KMaxFormularParams ? 0 : std::max(0, m_pWorking->m_iParamNum);
  auto fill = [&](int i, CString* row) {
    if (i < count) {
      const T_FormularParam& p = m_pWorking->m_aParams[i];
      row[0] = p.m_StrName;
      row[1] = FloatToText(p.m_fMax);
      row[2] = FloatToText(p.m_fMin);
      row[3] = FloatToText(p.m_fDefault);
      row[4] = p.m_StrDesc;
    } else {
      // Column 4 is left alone, so a row without a parameter keeps its description. Mode 0 reads
      // that text from the edit first, or writing the row back would wipe it.
      for (int c = 0; c < 4; ++c) row[c].Empty();
    }
  };
  if (iMode == 0) {
    for (int r = 0; r < 4; ++r) {
      CString row[kColumns];
      if (r >= count) row[4] = GetParamEditText(r, 4);
      fill(r, row);
      for (int c = 0; c < kColumns; ++c) SetParamEditText(r, c, row[c]);
    }
    return;
  }
  for (int r = 0; r < kRows; ++r) fill(r, m_aStrParams[r]);
}

void CTaiKlineDlgEditScreenStock::StoreVisibleRows(int iPage) {
  // Row r of page p is table row 4 * p + r, so page 2 covers rows 8 to 11. The caller must pass
  // the page now on screen, or its texts land in another page's rows.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < kColumns; ++c) m_aStrParams[iPage * 4 + r][c] = GetParamEditText(r, c);
}

void CTaiKlineDlgEditScreenStock::LoadVisibleRows(int iPage) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < kColumns; ++c) SetParamEditText(r, c, m_aStrParams[iPage * 4 + r][c]);
}

void CTaiKlineDlgEditScreenStock::OnParamPageChanged(NMHDR*, LRESULT* pResult) {
  if (pResult) *pResult = 0;
  UpdateData(TRUE);
  const int page = m_Tab.GetCurSel();
  if (page < 0 || page > 3 || page == m_iCurPage) return;
  // Comes before the check below, so that names just typed on the current page count.
  StoreVisibleRows(m_iCurPage);
  if (page > m_iCurPage)
    for (int r = 0; r < page * 4; ++r)
      if (m_aStrParams[r][0].IsEmpty()) {
        // Moving forward needs a name in every row before the new page: page 2 needs rows 0 to 7.
        // On refusal the tab goes back to the page still shown; setting it from code sends no new
        // change notice.
        m_Tab.SetCurSel(m_iCurPage);
        return;
      }
  LoadVisibleRows(page);
  m_iCurPage = page;
}

void CTaiKlineDlgEditScreenStock::FocusParamCell(int iRow, int iColumn) {
  if (iRow < 0 || iRow >= kRows || iColumn < 0 || iColumn > 3) return;
  const int page = iRow / 4;
  if (page != m_iCurPage) {
    // The old page must be stored before the edits are filled again, or what the user typed there
    // is lost.
    StoreVisibleRows(m_iCurPage);
    LoadVisibleRows(page);
    m_Tab.SetCurSel(page);
    m_iCurPage = page;
  }
  if (CWnd* w = GetDlgItem(kRowIds[iRow % 4][iColumn])) w->SetFocus();
}

// Disabling does not empty the edits: OnOK still reads and stores their values for a main chart
// formula.
void CTaiKlineDlgEditScreenStock::EnableLineEdits(BOOL bEnable) {
  for (CEdit& e : m_aEditLines) e.EnableWindow(bEnable);
  for (CEdit& e : m_aEditExtraY) e.EnableWindow(bEnable);
}

void CTaiKlineDlgEditScreenStock::OnMainChart() { EnableLineEdits(FALSE); }
void CTaiKlineDlgEditScreenStock::OnSubChart() { EnableLineEdits(TRUE); }

void CTaiKlineDlgEditScreenStock::OnSelectPeriods() {
  CDlgSelectZQ dlg(this);
  dlg.m_dwMask = m_pWorking->m_dwFlag;
  if (dlg.DoModal() != IDOK) return;
  DWORD flag = m_pWorking->m_dwFlag;
  // The old period bits go first, because AddFlag can only switch bits on. Cancel has already
  // returned, and the change stays in the working copy until OK.
  for (DWORD bit : kPeriodBits) RemoveFlag(flag, bit);
  AddFlag(flag, static_cast<DWORD>(dlg.m_dwMask));
  m_pWorking->m_dwFlag = flag;
}

void CTaiKlineDlgEditScreenStock::OnInsertFunction() {
  UpdateData(TRUE);
  CDialogEDITZBGSHS dlg(this);
  if (dlg.DoModal() != IDOK) return;
  m_RichEdit.SetFocus();
  const int dash = dlg.m_StrPicked.Find(u"--");
  // The picked entry is a signature and a description joined by "--"; what stands before the first
  // "--" goes in at the caret or replaces the selection.
  m_StrInserted = dash >= 0 ? dlg.m_StrPicked.Left(dash) : CString();
  m_RichEdit.ReplaceSel(m_StrInserted, FALSE);
}

void CTaiKlineDlgEditScreenStock::OnTestFormula() { TestFormula(TRUE); }

void CTaiKlineDlgEditScreenStock::OnFormulaChange() {
  // HighlightFormula turns change events off while it colours, so it does not call itself through
  // here.
  if (s_bColourOnChange && m_bOpened) HighlightFormula();
}

// ---- the test ----

BOOL CTaiKlineDlgEditScreenStock::TestFormula(BOOL bShowMessage) {
  UpdateData(TRUE);
  const CString text = GetFormulaText();
  CString bare = text;
  bare.Remove(u'\r');
  bare.Remove(u'\n');
  StoreVisibleRows(m_iCurPage);
  int code = 0;
  m_iErrorRow = -1;
  m_StrError.Empty();
  // Codes are 2011 + 10 * row + column, so an empty minimum (column 2) in row 2 gives 2033. A
  // default outside its range has the fixed code 2014, and m_iErrorRow tells the row.
  auto fail = [&](int iCode, int iRow, const CString& StrText) {
    code = iCode;
    m_iErrorRow = iRow;
    m_StrError = StrText;
  };
  for (int r = 0; r < kRows; ++r) {
    CString* row = m_aStrParams[r];
    // The first row without any value ends the table: its name is cleared, and so are the names
    // and values of all later rows. Descriptions stay.
    if (row[1].IsEmpty() && row[2].IsEmpty() && row[3].IsEmpty()) {
      for (int k = r; k < kRows; ++k)
        for (int c = 0; c < 4; ++c)
          if (k > r || c == 0) m_aStrParams[k][c].Empty();
      break;
    }
    if (row[0].IsEmpty()) {
      fail(2011 + 10 * r, r, Tr(u"CTaiKlineDlgEditScreenStock_271_0", u"参数名不能空."));
      break;
    }
    if (!CheckParamName(row[0])) {
      // Copied first because fail empties nothing but does overwrite m_StrError, the member that
      // CheckParamName has just filled with its reason.
      const CString rule = m_StrError;
      fail(2011 + 10 * r, r, rule);
      break;
    }
    bool rowFailed = false;
    for (int c = 1; c <= 3 && !rowFailed; ++c) {
      if (row[c].IsEmpty()) {
        fail(2011 + 10 * r + c, r, Tr(u"CTaiKlineDlgEditScreenStock_299_0", u"输入值不能空."));
        rowFailed = true;
      } else if (!IsNumberText(row[c])) {
        fail(2011 + 10 * r + c, r, Tr(u"CTaiKlineDlgEditScreenStock_308_0", u"输入值不合法."));
        rowFailed = true;
      }
    }
    if (!rowFailed) {
      const float mx = TextToFloat(row[1]), mn = TextToFloat(row[2]), df = TextToFloat(row[3]);
      if (mx < df || mn > df) fail(2014, r, Tr(u"CTaiKlineDlgEditScreenStock_319_0", u"缺省值不在合法的范围."));
    }
  }
  // the table as the check left it
  LoadVisibleRows(m_iCurPage);

  // This is tested before the table's error is reported, so an empty formula is named first even
  // when a parameter is bad too.
  if (NoSpaces(bare).IsEmpty()) {
    m_StrError = Tr(u"CTaiKlineDlgEditScreenStock_332_0", u"公式内容不能为空.");
    m_iErrorPos = 0;
    if (bShowMessage) LgMessageBox(m_StrError, AppName(), MB_ICONEXCLAMATION);
    m_RichEdit.SetFocus();
    UpdateData(FALSE);
    return FALSE;
  }

  const CString compiled = Lower(text);
  CFormularCompute compute(0, 0, nullptr, compiled);
  // a row the check refused is not handed on: its own error stays
  for (int r = 0; r < kRows && !code; ++r) {
    if (m_aStrParams[r][0].IsEmpty() || m_aStrParams[r][3].IsEmpty()) continue;
    const int added = compute.AddPara(Lower(m_aStrParams[r][0]), TextToFloat(m_aStrParams[r][3]));
    if (added == 1) fail(2011, r, Tr(u"CTaiKlineDlgEditScreenStock_365_0", u"参数个数太多."));
    if (added == 2) fail(2011, r, Tr(u"CTaiKlineDlgEditScreenStock_371_0", u"参数名重复或是系统关键字."));
    if (code) break;
  }
  if (code) {
    m_iErrorPos = code;
    // 2033 leaves 33, whose last digit 3 means column 2, the minimum. The row comes from
    // m_iErrorRow, which also opens the right page.
    const int cell = code - 2000;
    // the cell of the row that failed, on its own page
    if (cell == 14 && m_iErrorRow >= 0)
      FocusParamCell(m_iErrorRow, 3);
    else if (m_iErrorRow >= 0 && cell % 10 >= 1 && cell % 10 <= 4 && cell / 10 >= 1)
      FocusParamCell(m_iErrorRow, cell % 10 - 1);
    if (bShowMessage) LgMessageBox(m_StrError, AppName(), MB_ICONEXCLAMATION);
    UpdateData(FALSE);
    return FALSE;
  }

  compute.Devide();
  m_iErrorPos = compute.GetErrorPos();
  m_StrError = compute.GetErrorText();
  const int length = compiled.GetLength();
  if (m_iErrorPos != -1) {
    // where the compiler stopped, as the user counts: line and column from 1
    // (the edit ends its lines with "\r", a pasted text may hold "\r\n")
    const int pos = std::clamp(m_iErrorPos, 0, length);
    int line = 1, lineStart = 0;
    for (int i = 0; i < pos; ++i)
      if (compiled[i] == u'\n' || (compiled[i] == u'\r' && (i + 1 >= length || compiled[i + 1] != u'\n'))) {
        ++line;
        lineStart = i + 1;
      }
    CString where;
    where.Format(Tr(u"CTaiKlineDlgEditScreenStock_pos_0", u"%s\n(第%d行, 第%d列)").GetString(), m_StrError.GetString(),
                 line, pos - lineStart + 1);
    m_StrError = where;
  }
  if (m_iErrorPos == -1) {
    if (compute.GetOutputNum() == 0) {
      m_StrError = Tr(u"CTaiKlineDlgEditScreenStock_468_0", u"公式必须至少画一条线.");
      m_iErrorPos = length;
    } else if (compute.GetOutputNum() > KMaxFormulaOutputs) {
      m_StrError = Tr(u"CTaiKlineDlgEditScreenStock_473_0", u"公式最多只能计算32条线.");
      // No single place is to blame for a wrong number of outputs, so the caret goes to the end of
      // the text. Any value other than -1 also marks the test as failed.
      m_iErrorPos = length;
    }
  }
  if (m_pWorking->m_eFormularType == EFTCdtChose) {
    if (compute.GetOutputNum() == 0) {
      m_StrError = Tr(u"CTaiKlineDlgEditScreenStock_485_0", u"条件选股公式至少需要一个输出条件.");
      m_iErrorPos = length;
    } else if (compute.GetOutputNum() > 1) {
      m_StrError = Tr(u"CTaiKlineDlgEditScreenStock_490_0", u"条件选股公式只能有一个输出条件.");
      m_iErrorPos = length;
    }
  } else if (m_pWorking->m_eFormularType == EFTTradeChose) {
    for (const CString& out : compute.GetOutputNames()) {
      bool known = false;
      for (const char16_t* name : kTradeOutputs) known = known || out.CompareNoCase(name) == 0;
      if (!known) {
        m_StrError = Tr(u"CTaiKlineDlgEditScreenStock_510_0", u"交易公式输出变量名错误.");
        m_iErrorPos = length;
      }
    }
  }
  if (m_iErrorPos != -1) {
    const int pos = std::clamp(m_iErrorPos, 0, length);
    m_RichEdit.SetRESel(pos, pos);
    const int line = static_cast<int>(m_RichEdit.LineFromChar(pos));
    const int first = m_RichEdit.GetFirstVisibleLine();
    if (line < first) m_RichEdit.LineScroll(line - first);
    if (line > first) m_RichEdit.LineScroll(line - first - 1);
  }
  if (bShowMessage) {
    if (m_iErrorPos == -1)
      LgMessageBox(Tr(u"CTaiKlineDlgEditScreenStock_539_0", u"测试通过."), AppName(), 0);
    else
      LgMessageBox(m_StrError, AppName(), MB_ICONEXCLAMATION);
  }
  m_RichEdit.SetFocus();
  UpdateData(FALSE);
  return m_iErrorPos == -1;
}

// ---- saving ----

void CTaiKlineDlgEditScreenStock::OnOK() {
  UpdateData(TRUE);
  const CString bareName = NoSpaces(m_StrName);
  // The two reserved names are compared after spaces are removed, so a space inside them does not
  // get round the test.
  if (bareName.IsEmpty() || bareName == u"STOCKMODEKLINE" || bareName == u"STOCKFILTER") {
    LgMessageBox(Tr(u"CTaiKlineDlgEditScreenStock_585_0", u"指标名为空或非法,\n请重新输入"), AppName(), 0);
    m_EditName.SetFocus();
    return;
  }
  // A formula that cannot be renamed is already stored under its own name, so looking that name up
  // would refuse every save.
  if (m_pWorking->m_bCanRename && NameExists(m_StrName)) {
    LgMessageBox(m_StrName + Tr(u"CTaiKlineDlgEditScreenStock_594_0", u"名称已存在,请重新选择."), AppName(),
                 MB_ICONEXCLAMATION);
    return;
  }
  // Besides testing, this stores the visible rows and clears the unused ones; the parameter loop
  // below relies on m_aStrParams being in that state.
  TestFormula(FALSE);
  if (m_iErrorPos != -1) {
    LgMessageBox(Tr(u"CTaiKlineDlgEditScreenStock_603_0", u"您编辑的公式没有通过语法检查, 请单击[测试公式]获得帮助."),
                 AppName(), MB_ICONEXCLAMATION);
    return;
  }
  CFormularContent& w = *m_pWorking;
  w.m_StrName = m_StrName;
  m_RichEdit.GetWindowText(w.m_StrFormular);
  int count = 0;
  while (count < kRows && !m_aStrParams[count][0].IsEmpty() && !m_aStrParams[count][3].IsEmpty()) ++count;
  w.m_iParamNum = count;
  const bool ma = m_StrName.Find(u"MA") >= 0;
  for (int i = 0; i < count; ++i) {
    T_FormularParam& p = w.m_aParams[i];
    const CString* row = m_aStrParams[i];
    p.m_StrName = Lower(row[0]);
    p.m_StrDesc = row[4];
    p.m_fMax = TextToFloat(row[1]);
    p.m_fMin = TextToFloat(row[2]);
    p.m_fDefault = TextToFloat(row[3]);
    // The default is first brought inside its range and then made positive. With minimum and
    // default both 0, a formula whose name contains "MA" gets 2 and any other gets 1.
    if (p.m_fDefault < p.m_fMin) p.m_fDefault = p.m_fMin;
    if (p.m_fDefault > p.m_fMax) p.m_fDefault = p.m_fMax;
    if (ma) {
      if (p.m_fDefault < 1.f) p.m_fDefault = p.m_fMin > 1.f ? p.m_fMin : 2.f;
    } else if (p.m_fDefault <= 0.f) {
      p.m_fDefault = p.m_fMin > 0.f ? p.m_fMin : 1.f;
    }
    p.m_fValue4 = 0.f;
  }
  // Slots past the new count are reset, so parameters deleted by the user do not linger in the
  // array.
  for (int i = count; i < KMaxFormularParams; ++i) w.m_aParams[i] = T_FormularParam();
  auto readValues = [this](const int* ids, int n, float* out) {
    int k = 0;
    for (; k < n; ++k) {
      CString s;
      GetDlgItemText(ids[k], s);
      // The first empty edit ends the list: with 20, empty, 80 in the edits, one value is stored
      // and the count is 1.
      if (s.IsEmpty()) break;
      out[k] = TextToFloat(s);
    }
    return k;
  };
  w.m_iLineNum = readValues(kLineIds, KMaxFormularLines, w.m_aLines);
  w.m_iExtraYNum = readValues(kExtraYIds, KMaxFormularExtraY, w.m_aExtraY);
  w.InitDefaultValArray();
  if (w.m_aDefaultVals.GetSize() != w.m_iParamNum) w.AddDefaultValToArray();
  if (IsDlgButtonChecked(kIdMain) == BST_CHECKED) {
    // The two chart flags exclude each other, so setting one also removes the other.
    AddFlag(w.m_dwFlag, KFormularMainChart);
    RemoveFlag(w.m_dwFlag, KFormularSubChart);
  } else {
    AddFlag(w.m_dwFlag, KFormularSubChart);
    RemoveFlag(w.m_dwFlag, KFormularMainChart);
  }
  w.m_bOften = m_bCommon;
  w.m_StrDesc = m_StrDesc;
  w.m_StrExplain = m_StrExplain;
  // Both comparisons need the working copy complete, so they come after all fields are written.
  // They tell the caller separately whether the formula or its parameters differ from the opening
  // state.
  m_iFormulaChanged = w.EqualFormulaData(m_pSnapshot) ? 0 : 1;
  m_iParamsChanged = w.EqualParam(m_pSnapshot) ? 0 : 1;
  EndDialog(IDOK);
}

void CTaiKlineDlgEditScreenStock::OnCancel() { EndDialog(IDCANCEL); }

// ---- colouring ----

void CTaiKlineDlgEditScreenStock::HighlightFormula() {
  const CString text = Lower(GetFormulaText());
  if (text.IsEmpty()) return;
  // A reference, not a copy: prefix and end must be worked out before m_StrColoured is emptied
  // below.
  const CString& old = m_StrColoured;
  const int n = text.GetLength(), o = old.GetLength();
  int prefix = 0;
  while (prefix < n && prefix < o && text[prefix] == old[prefix]) ++prefix;
  int end = n;
  if (prefix < o) {
    int steps = 0;
    // The common tail may not reach back into the common head. Changing "a:1;b:2;" to "a:1;b:3;"
    // gives prefix 6 and one equal character at the end, so end is 7 and then moves to 8, just
    // past the semicolon.
    const int limit = std::min(o, n) - prefix;
    while (steps < limit && text[n - 1 - steps] == old[o - 1 - steps]) ++steps;
    end = n - steps;
    while (end < n && !(end > 0 && text[end - 1] == u';')) ++end;
  }
  // Text that is unchanged, or only cut at its end, has nothing new to colour.
  if (prefix >= n) return;
  // what is coloured is the text of the last compile that succeeded: after a
  // failure nothing typed since is coloured, so the next success colours it all
  m_StrColoured.Empty();
  CFormularCompute compute(0, 0, nullptr, text);
  for (int r = 0; r < kRows; ++r) {
    if (m_aStrParams[r][0].IsEmpty() || m_aStrParams[r][3].IsEmpty()) continue;
    const int added = compute.AddPara(Lower(m_aStrParams[r][0]), TextToFloat(m_aStrParams[r][3]));
    if (added == 1 || added == 2) {
      LgMessageBox(Tr(u"CTaiKlineDlgEditScreenStock_1469_0", u"请先设置正确参数！"), AppName(), MB_ICONEXCLAMATION);
      return;
    }
  }
  if (compute.Devide() != 0 || compute.GetTokens().empty()) return;
  m_StrColoured = text;
  const std::vector<T_FormulaToken>& tokens = compute.GetTokens();
  m_RichEdit.SetRedraw(FALSE);
  CHARRANGE kept{};
  m_RichEdit.GetSel(kept);
  const DWORD mask = static_cast<DWORD>(m_RichEdit.GetEventMask());
  // Setting a colour counts as a change, and its EN_CHANGE would start this method again. The old
  // mask returns after the selection is restored.
  m_RichEdit.SetEventMask(mask & ~ENM_CHANGE);
  for (size_t i = 0; i < tokens.size(); ++i) {
    const int start = std::clamp(tokens[i].m_iStart, 0, n);
    // A token reaches to the start of the next one, so spaces between them take its colour; the
    // last one runs to the end of the text.
    const int stop = std::clamp(i + 1 < tokens.size() ? tokens[i + 1].m_iStart : n, 0, n);
    // The tokens are taken to come in order of position, so the first one past the changed part
    // ends the work.
    if (end < start) break;
    if (start >= prefix && stop >= start && stop <= end) {
      m_RichEdit.SetSel(start, stop);
      const int kind = std::clamp(static_cast<int>(tokens[i].m_eKind), 0, 9);
      m_RichEdit.SetSelectColor(kTokenColours[kind]);
    }
  }
  m_RichEdit.SetSel(kept);
  m_RichEdit.SetEventMask(mask);
  m_RichEdit.SetRedraw(TRUE);
  // Switching redraw back on does not paint by itself, so the control is repainted here in one go.
  m_RichEdit.RedrawWindow(nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW);
}

// ---- looks ----

void CTaiKlineDlgEditScreenStock::OnSize(UINT nType, int cx, int cy) {
  CDialogEx::OnSize(nType, cx, cy);
  // a resized editor gives the formula text the room below the parameters
  if (!m_bOpened || !m_RichEdit.m_hWnd || CSize(cx, cy) == m_sizeOpened) return;
  CRect row;
  m_aEditParamName[3].GetWindowRect(&row);
  ScreenToClient(&row);
  // Leaves 5 pixels at the sides and the bottom: with cx 800, cy 600 and row.bottom 200 the text
  // sits at (5, 212), 790 wide and 383 high, ending at 595. The max calls stop a tiny window from
  // giving negative sizes.
  m_RichEdit.MoveWindow(5, row.bottom + 12, std::max(0, cx - 10), std::max(0, cy - row.bottom - 17));
}

HBRUSH CTaiKlineDlgEditScreenStock::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  if (nCtlColor == CTLCOLOR_BTN || nCtlColor == CTLCOLOR_STATIC) {
    const int id = pWnd ? pWnd->GetDlgCtrlID() : 0;
    if (nCtlColor == CTLCOLOR_STATIC && (id == 1322 || (id >= 1550 && id <= 1553)))
      return CDialogEx::OnCtlColor(pDC, pWnd, nCtlColor);
    static CBrush s_brush;
    // A plain RGB value has an empty top byte and cannot equal this start value, so the first call
    // makes the brush.
    static COLORREF s_clr = 0xFFFFFFFF;
    const COLORREF back = GetBackColor();
    if (s_clr != back) {
      // The old brush must be released before the same object can hold a new one. It is static
      // because Windows paints with the handle after this method has returned.
      s_brush.DeleteObject();
      s_brush.CreateSolidBrush(back);
      s_clr = back;
    }
    pDC->SetBkMode(TRANSPARENT);
    if (nCtlColor == CTLCOLOR_STATIC && m_bBlueStaticText) pDC->SetTextColor(0xFF0000);
    return static_cast<HBRUSH>(s_brush.GetSafeHandle());
  }
  return CDialogEx::OnCtlColor(pDC, pWnd, nCtlColor);
}
