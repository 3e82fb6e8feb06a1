// The style settings over the real face scheme: the face page opens on a
// view's colours and fonts, styles and swatches change only the working
// colours, fonts and restores reach the scheme at once and tell the main
// frame (0x606, 0x608), OK applies the colours (0x607) unless a restore came
// first; and the dialog as a picture.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CommonDialogs.h"
#include "DlgSystemSetting.h"
#include "FaceScheme.h"
#include "GoldenImage.h"
#include "IoViewBase.h"
#include "Language.h"
#include "LoginTestView.h"
#include "MessageBoxFront.h"
#include "SkinManager.h"
#include "TempInstall.h"
#include "WinApp.h"
#include "WindowPaint.h"

namespace {

void StylePump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// A view whose colours and fonts the page edits; it needs no window.
using CFaceView = CLoginTestView;

struct T_Posted {
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
  int scope, scopeSaved;
};

// The main frame: records the face messages with the scheme's scope as it was when they arrived.
class CFrameWindow : public CDialog {
 public:
  CFrameWindow() : CDialog(7133, nullptr) {}
  std::vector<T_Posted> m_posted;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message >= UM_FaceFontsChanged && message <= UM_FaceRestored) {
      CFaceScheme* s = CFaceScheme::Instance();
      m_posted.push_back({message, wParam, lParam, s->m_iFaceEffectRange, s->m_iFaceEffectRangeSave});
      return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
  }
};

std::vector<int> s_answers;  // the message boxes' answers, in order
std::vector<CString> s_questions;

class StyleSetting : public qtest::TempInstallTest {
 protected:
  void SetUp() override {
    m_pictures = std::filesystem::current_path();
    qtest::TempInstallTest::SetUp();
    std::filesystem::create_directories(InstallDir() / "config");
    m_app = std::make_unique<CWinApp>(u"看盘测试");
    CSkinManager::Purge();
    CSkinManager::Ins().Initialize();
    m_scheme = std::make_unique<CFaceScheme>();
    m_scheme->Contruct(u"wren");
    // the view: the scheme's colours with the background of swatch "20"
    for (int i = 0; i < ESCCount; ++i) m_view.m_aIoViewColor[i] = m_scheme->GetSysColor(E_SysColor(i)) ^ 0x010101;
    m_view.m_aIoViewColor[ESCBackground] = RGB(104, 34, 139);
    for (int i = 0; i < ESFCount; ++i) m_view.m_aIoViewFont[i] = *m_scheme->GetSysFont(E_SysFont(i));
    ASSERT_TRUE(m_frame.Create(7133, nullptr));
    m_app->m_pMainWnd = &m_frame;
    s_answers.clear();
    s_questions.clear();
    SetMessageBoxFront([](const CString& text, const CString&, UINT, int) {
      s_questions.push_back(text);
      if (s_answers.empty()) return IDNO;
      const int a = s_answers.front();
      s_answers.erase(s_answers.begin());
      return a;
    });
  }
  void TearDown() override {
    SetMessageBoxFront(nullptr);
    QtClearCommonDialogScript();
    m_app->m_pMainWnd = nullptr;
    m_frame.DestroyWindow();
    StylePump();
    m_scheme.reset();
    CSkinManager::Purge();
    m_app.reset();
    qtest::TempInstallTest::TearDown();
  }
  std::filesystem::path m_pictures;
  std::unique_ptr<CWinApp> m_app;
  std::unique_ptr<CFaceScheme> m_scheme;
  CFaceView m_view;
  CFrameWindow m_frame;
};

TEST_F(StyleSetting, StylesSwatchesAndAFontChangeThenARestoreOfAllViewsAndOk) {
  CDlgSystemSetting dlg;
  dlg.m_DlgSystemFace.SetIoView(&m_view);
  ASSERT_TRUE(dlg.Create(IDD_SYSTEM_SETTING, nullptr));
  dlg.ShowWindow(SW_SHOW);
  CDlgSystemFace& page = dlg.m_DlgSystemFace;
  ASSERT_TRUE(::IsWindow(page.m_hWnd));
  ASSERT_EQ(page.m_ListColors.GetCount(), ESCCount);
  EXPECT_EQ(page.m_ComboStyles.GetCount(), m_scheme->GetStyleDataArray().GetSize());
  // the background equals swatch "20": that one is marked, and only that
  for (int i = 0; i < CDlgSystemFace::kSwatches; ++i) EXPECT_EQ(page.IsSwatchMarked(i), i == 19) << i;

  // a style changes the working colours; "自定义" brings back the view's
  CFaceScheme::T_StyleData dark;
  ASSERT_TRUE(m_scheme->GetStyleData(2, dark));
  page.m_ComboStyles.SetCurSel(2);
  page.OnSelchangeStyle();
  EXPECT_EQ(page.GetColors()[ESCKLineRise], dark.m_aColors[ESCKLineRise]);
  page.m_ComboStyles.SetCurSel(0);
  page.OnSelchangeStyle();
  for (int i = 0; i < ESCCount; ++i) ASSERT_EQ(page.GetColors()[i], m_view.m_aIoViewColor[i]) << i;
  EXPECT_TRUE(page.IsSwatchMarked(19));

  // picking swatch "13" with the grid lines selected changes only them and clears every mark
  page.m_ListColors.SetCurSel(ESCGridLine);
  page.OnSelchangeColorList();
  page.Swatch(12).SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
  StylePump();
  EXPECT_EQ(page.GetColors()[ESCGridLine], RGB(0, 0, 255));
  for (int i = 0; i < ESCCount; ++i)
    if (i != ESCGridLine) { ASSERT_EQ(page.GetColors()[i], m_view.m_aIoViewColor[i]) << i; }
  for (int i = 0; i < CDlgSystemFace::kSwatches; ++i) EXPECT_FALSE(page.IsSwatchMarked(i)) << i;
  EXPECT_TRUE(m_frame.m_posted.empty());  // colours wait for OK

  // the table-title font with scope "同类视图": posted at once with the scheme's scope 1
  page.CheckRadioButton(1260, 1264, 1261);
  QtCommonDialogAnswer answer;
  answer.font = m_view.m_aIoViewFont[ESFBig];
  std::u16string face = u"Arial";
  std::copy(face.begin(), face.end(), answer.font.lfFaceName);
  answer.font.lfFaceName[face.size()] = 0;
  answer.font.lfHeight = -20;
  QtScriptCommonDialog(QtCommonDialogKind::Font, answer);
  page.SendMessage(WM_COMMAND, MAKEWPARAM(1094, BN_CLICKED), reinterpret_cast<LPARAM>(page.GetDlgItem(1094)->m_hWnd));
  StylePump();
  ASSERT_EQ(m_frame.m_posted.size(), 1u);
  EXPECT_EQ(m_frame.m_posted[0].msg, UM_FaceFontsChanged);
  EXPECT_EQ(m_frame.m_posted[0].wParam, reinterpret_cast<WPARAM>(&m_view));
  EXPECT_EQ(m_frame.m_posted[0].scope, 1);
  EXPECT_EQ(m_frame.m_posted[0].scopeSaved, 1);
  CFontNode now[ESFCount];
  m_scheme->GetNowUseFonts(now);
  EXPECT_EQ(CString(now[ESFBig].m_stLogfont.lfFaceName), CString(u"Arial"));
  EXPECT_EQ(now[ESFBig].m_stLogfont.lfHeight, -20);

  // the picture, compared with its reference
  dlg.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  StylePump();
  const auto png = m_pictures / "style_settings.png";
  EXPECT_TRUE(QtSaveWindowImage(dlg.m_hWnd, png.u16string().c_str()));
  EXPECT_TRUE(qtest::MatchesGolden(png, "term_login/style-settings", {24, 600}));

  // "恢复全部视图", Yes: 0x608 with lParam 1 and scope 0; then OK posts no 0x607
  s_answers = {IDYES};
  dlg.OnRestoreAllViews();
  ASSERT_EQ(s_questions.size(), 1u);
  EXPECT_EQ(s_questions[0], LgConvertTS(u"是否要恢复全部视图为默认设置?"));
  EXPECT_TRUE(page.IsRestored());
  dlg.SendMessage(WM_COMMAND, IDOK, 0);
  StylePump();
  ASSERT_EQ(m_frame.m_posted.size(), 2u);
  EXPECT_EQ(m_frame.m_posted[1].msg, UM_FaceRestored);
  EXPECT_EQ(m_frame.m_posted[1].lParam, 1);
  EXPECT_EQ(m_frame.m_posted[1].scope, 0);
  EXPECT_EQ(m_frame.m_posted[1].scopeSaved, 0);
  unsigned long colors[ESCCount];
  m_scheme->GetNowUseColors(colors);
  EXPECT_EQ(colors[ESCBackground], m_scheme->GetSysColor(ESCBackground));
  if (::IsWindow(dlg.m_hWnd)) dlg.DestroyWindow();
}

TEST_F(StyleSetting, ADeclinedRestoreClearsTheFlagAndOkAppliesTheDefaults) {
  CDlgSystemSetting dlg;
  dlg.m_DlgSystemFace.SetIoView(&m_view);
  ASSERT_TRUE(dlg.Create(IDD_SYSTEM_SETTING, nullptr));
  CDlgSystemFace& page = dlg.m_DlgSystemFace;
  page.CheckRadioButton(1260, 1264, 1264);
  s_answers = {IDYES, IDNO};
  EXPECT_EQ(page.RestoreCurrentView(), 1);
  EXPECT_EQ(page.RestoreCurrentView(), 0);
  EXPECT_FALSE(page.IsRestored());
  // "字体恢复" declined: nothing is posted
  page.OnFontRestore();
  dlg.SendMessage(WM_COMMAND, IDOK, 0);
  StylePump();
  ASSERT_EQ(m_frame.m_posted.size(), 2u);
  EXPECT_EQ(m_frame.m_posted[0].msg, UM_FaceRestored);
  EXPECT_EQ(m_frame.m_posted[0].lParam, 0);
  EXPECT_EQ(m_frame.m_posted[1].msg, UM_FaceColorsApplied);
  EXPECT_EQ(m_frame.m_posted[1].scope, 4);  // read from the radio buttons at Apply
  unsigned long colors[ESCCount];
  m_scheme->GetNowUseColors(colors);
  for (int i = 0; i < ESCCount; ++i) ASSERT_EQ(colors[i], m_scheme->GetSysColor(E_SysColor(i))) << i;
  if (::IsWindow(dlg.m_hWnd)) dlg.DestroyWindow();
}

TEST_F(StyleSetting, WithoutAViewThePageStaysEmptyAndDoesNothing) {
  CDlgSystemSetting dlg;
  ASSERT_TRUE(dlg.Create(IDD_SYSTEM_SETTING, nullptr));
  CDlgSystemFace& page = dlg.m_DlgSystemFace;
  EXPECT_EQ(page.m_ListColors.GetCount(), 0);
  s_answers = {IDYES};
  EXPECT_EQ(page.RestoreAllViews(), 0);
  EXPECT_TRUE(s_questions.empty());
  dlg.SendMessage(WM_COMMAND, IDOK, 0);
  StylePump();
  EXPECT_TRUE(m_frame.m_posted.empty());
  if (::IsWindow(dlg.m_hWnd)) dlg.DestroyWindow();
}

}  // namespace
