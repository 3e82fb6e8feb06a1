/*
 * Builds the fixture for the formula dialog tests: set-up clears scripted answers and logs, writes
 * three small formula stores into the temporary installation and loads the shared library from
 * them. Modal steps find their dialog by caption, and notices from the manager collect in one
 * static list that tests read back. Tear-down undoes the process-wide settings before the
 * main-frame fixture goes.
 */
#include "FormulaTestSupport.h"

#include <unistd.h>

#include <string>

#include <filesystem>

#include "CommonDialogs.h"
#include "DlgFormularManager.h"
#include "Language.h"
#include "FormulaInstall.h"
#include "MessageBoxFront.h"
#include "TextCoding.h"
#include "WindowPaint.h"

namespace formulatest {

namespace {
// The sink is a plain function with no fixture at hand, so it appends to the static list.
void RecordNotice(int iKind, const CString& StrName) { FormulaTest::Notices().emplace_back(iKind, StrName); }
}  // namespace

// A null window gives an empty string; a caption longer than 255 characters is cut.
CString TextOf(HWND h) {
  WCHAR buf[256] = {};
  if (h) ::GetWindowTextW(h, buf, 256);
  return CString(buf);
}

// The caption and action are captured by value, so the step can outlive this call. Returning false
// leaves the step pending; the match is on a substring, so a longer title also qualifies.
ModalSteps::Step WaitFor(const CString& StrCaption, std::function<void(HWND)> act) {
  return [StrCaption, act](HWND h) {
    if (!h || TextOf(h).Find(StrCaption) < 0) return false;
    act(h);
    return true;
  };
}

CFormularContent MakeFormula(const char16_t* pszName, E_FormularType eType, DWORD dwFlag, const char16_t* pszText) {
  CFormularContent c;
  c.InitNew();
  c.m_bCanRename = FALSE;
  c.m_StrName = pszName;
  c.m_StrDesc = CString(pszName) + u"说明";
  c.m_StrFormular = pszText;
  c.m_eFormularType = eType;
  c.m_dwFlag = dwFlag | 0x100;
  c.m_iParamNum = 1;
  c.m_aParams[0].m_StrName = u"n";
  c.m_aParams[0].m_fMin = 1;
  c.m_aParams[0].m_fMax = 100;
  c.m_aParams[0].m_fDefault = 5;
  // Comes after the parameter is filled in, since the default values derive from it: here n runs
  // from 1 to 100 and starts at 5.
  c.InitDefaultValArray();
  return c;
}

// One list serves the whole process, so SetUp empties it before each test.
std::vector<std::pair<int, CString>>& FormulaTest::Notices() {
  static std::vector<std::pair<int, CString>> s;
  return s;
}

void FormulaTest::SetUp() {
  MainFrameTest::SetUp();
  SetMessageBoxFront(nullptr);  // the layer's box: answered by the tests' scripts
  QtClearMessageBoxScript();
  QtClearMessageBoxLog();
  QtClearCommonDialogScript();
  QtClearCommonDialogLog();
  InstallFormulaHooks();
  // Saved before the overwrite so that TearDown can put it back.
  m_iLanguageWas = CLanguage::GetInistance().m_iLanguageId;
  CLanguage::GetInistance().m_iLanguageId = 2052;  // the texts in simplified characters
  Notices().clear();
  SetFormulaNoticeSink(&RecordNotice);
  // a small system store (written through a user-kind store), a modified copy and one user formula
  CIndexContentXml sys(EISKUser);
  sys.SetFilePaths(Path("sys.xml"), CString());
  CFormularContent c = MakeFormula(u"MACD", EFTNormal, KFormularSubChart, u"DIF:EMA(CLOSE,12)-EMA(CLOSE,26);");
  sys.Add(u"技术指标", u"趋势型", &c);
  sys.Add(u"技术指标", u"趋势型", &(c = MakeFormula(u"BOLL", EFTNormal, KFormularMainChart)));
  sys.Add(u"技术指标", u"成交量型", &(c = MakeFormula(u"VOLX", EFTNormal, KFormularSubChart)));
  sys.Add(u"条件选股", u"指标条件", &(c = MakeFormula(u"突破", EFTCdtChose, 0, u"CROSS(CLOSE,MA(CLOSE,N));")));
  sys.Add(u"交易系统", CString(), &(c = MakeFormula(u"均线交易", EFTTradeChose, 0, u"ENTERLONG:CLOSE>OPEN;")));
  sys.Add(u"五彩K线", CString(), &(c = MakeFormula(u"红三兵", EFTClrKLine, 0, u"CLOSE>OPEN;")));
  CIndexContentXml mod(EISKModify);
  mod.SetFilePaths(Path("modify.xml"), CString());
  // Same name and group as the system VOLX, so the library holds a changed copy of it, not a
  // seventh system formula.
  c = MakeFormula(u"VOLX", EFTNormal, KFormularSubChart, u"V:VOL*2;");
  c.m_bModify = TRUE;
  mod.Add(u"技术指标", u"成交量型", &c);
  CIndexContentXml user(EISKUser);
  user.SetFilePaths(Path("user.xml"), CString());
  user.Add(u"技术指标", u"用户指标", &(c = MakeFormula(u"星辰线", EFTNormal, KFormularSubChart, u"S:MA(CLOSE,N);")));
  LoadLibrary();
  // a folder per process: the test programs run side by side and compare what they saved
  m_shots = std::filesystem::path(::testing::TempDir()) / ("formula_shots_" + std::to_string(::getpid()));
  std::filesystem::create_directories(m_shots);
}

void FormulaTest::TearDown() {
  SetFormulaNoticeSink(nullptr);
  CLanguage::GetInistance().m_iLanguageId = m_iLanguageWas;
  // The next test then starts from a new instance instead of this test's formulas.
  CFormulaLib::DelInstance();
  QtClearMessageBoxScript();
  QtClearCommonDialogScript();
  MainFrameTest::TearDown();
}

CString FormulaTest::Path(const char* name) const { return qtstr::FromUtf8((InstallDir() / name).string()); }

// The file names must match those SetUp writes.
void FormulaTest::LoadLibrary() {
  CFormulaLib::instance()->LoadFrom(Path("sys.xml"), Path("sys_params.xml"), Path("modify.xml"),
                                    Path("modify_params.xml"), Path("user.xml"), Path("user_params.xml"),
                                    Path("flag.xml"));
}

// False means no picture was written; a caller in a modal step can try again on a later tick.
bool FormulaTest::SavePicture(HWND h, const std::string& name) {
  const std::filesystem::path file = m_shots / (name + ".png");
  return QtSaveWindowImage(h, qtstr::FromUtf8(file.string())) != FALSE;
}

}  // namespace formulatest
