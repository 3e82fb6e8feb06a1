// Property sheets: pages made when first shown and sized into the sheet,
// page changes that ask the page being left, OK that applies every page
// shown, Apply enabled by a changed page, Ctrl+Tab between the pages.
#include "AfxWin.h"
#include "DialogTestSupport.h"
#include "PropertySheet.h"
#include "TestResourceIds.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class CNamePage : public CPropertyPage {
 public:
  CNamePage() : CPropertyPage(IDD_PAGE_A) {}
  CString m_name = u"示例";
  int m_sets = 0, m_kills = 0, m_applies = 0;
  BOOL OnSetActive() override {
    ++m_sets;
    return CPropertyPage::OnSetActive();
  }
  BOOL OnKillActive() override {
    ++m_kills;
    return CPropertyPage::OnKillActive();
  }
  void OnOK() override { ++m_applies; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Text(pDX, IDC_NAME, m_name);
    DDV_MaxChars(pDX, m_name, 4);
  }
};

class CCheckPage : public CPropertyPage {
 public:
  CCheckPage() : CPropertyPage(IDD_PAGE_B) {}
  int m_check = 1;
  int m_applies = 0;
  void OnOK() override { ++m_applies; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override { DDX_Check(pDX, IDC_BUY, m_check); }
};

}  // namespace

TEST(PropertySheet, PagesValidateWhenLeftAndApplyOnOk) {
  dlgtest::RegisterControls();
  QtClearMessageBoxLog();
  QtClearMessageBoxScript();
  wintest::WindowGuard guard;
  CWnd owner;
  owner.Attach(guard(wintest::MakeTop(60, 60, 600, 450)));
  CNamePage a;
  CCheckPage b;
  CPropertySheet sheet(u"板块选择", &owner);
  sheet.AddPage(&a);
  sheet.AddPage(&b);

  std::vector<std::function<void(HWND)>> steps;
  size_t next = 0;
  wintest::Recorder::Get().handlers[owner.m_hWnd] = [&](HWND, UINT m, WPARAM w, LPARAM l, LRESULT*) {
    if (m == WM_ENTERIDLE && next < steps.size()) steps[next++](reinterpret_cast<HWND>(l));
    return false;
  };
  RECT pageRect{}, sheetClient{};
  bool hasApply = false, applyEnabledBefore = true, applyEnabledAfter = false, stayedOnA = false;
  CString caption;
  steps.push_back([&](HWND s) {
    WCHAR buf[64];
    ::GetWindowTextW(s, buf, 64);
    caption = buf;
    ::GetWindowRect(a.m_hWnd, &pageRect);
    ::MapWindowPoints(nullptr, s, reinterpret_cast<POINT*>(&pageRect), 2);
    ::GetClientRect(s, &sheetClient);
    EXPECT_EQ(b.m_hWnd, nullptr);  // made when first shown
    hasApply = ::GetDlgItem(s, ID_APPLY_NOW) != nullptr;  // a "Button" (the sheet leaves out missing classes)
    applyEnabledBefore = ::IsWindowEnabled(::GetDlgItem(s, ID_APPLY_NOW)) != FALSE;
    // a name too long keeps the sheet on its page
    QtScriptMessageBox(IDOK, u"no more than 4");
    ::SetDlgItemTextW(a.m_hWnd, IDC_NAME, u"太长的名字");
    stayedOnA = !sheet.SetActivePage(1) && sheet.GetActiveIndex() == 0;
    ::SetDlgItemTextW(a.m_hWnd, IDC_NAME, u"华海");
    a.SetModified();
    applyEnabledAfter = ::IsWindowEnabled(::GetDlgItem(s, ID_APPLY_NOW)) != FALSE;
    // Ctrl+Tab to the second page
    dlgtest::Key(::GetFocus(), VK_TAB, {VK_CONTROL});
  });
  steps.push_back([&](HWND s) {
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    EXPECT_NE(b.m_hWnd, nullptr);
    EXPECT_FALSE(::IsWindowVisible(a.m_hWnd));
    EXPECT_EQ(::IsDlgButtonChecked(b.m_hWnd, IDC_BUY), UINT(BST_CHECKED));
    ::CheckDlgButton(b.m_hWnd, IDC_BUY, BST_UNCHECKED);
    // Enter on a page presses the sheet's OK
    dlgtest::Key(::GetFocus(), VK_RETURN);
  });
  EXPECT_EQ(sheet.DoModal(), IDOK);
  EXPECT_EQ(caption, CString(u"板块选择"));
  // the page sits in the sheet, and the sheet holds the larger page (160 x 80 units)
  EXPECT_EQ(pageRect.right - pageRect.left, 240);
  EXPECT_EQ(pageRect.bottom - pageRect.top, 120);
  EXPECT_GT(sheetClient.right, 240);
  if (hasApply) {
    EXPECT_FALSE(applyEnabledBefore);
    EXPECT_TRUE(applyEnabledAfter);
  }
  EXPECT_TRUE(a.IsModified() == FALSE);  // applied
  EXPECT_TRUE(stayedOnA);
  EXPECT_EQ(a.m_name, CString(u"华海"));
  EXPECT_EQ(b.m_check, 0);
  EXPECT_EQ(a.m_applies, 1);
  EXPECT_EQ(b.m_applies, 1);
  EXPECT_EQ(a.m_sets, 1);
  EXPECT_EQ(a.m_kills, 2);  // the refused change and Ctrl+Tab
  EXPECT_EQ(QtMessageBoxLog().size(), 1u);
  EXPECT_TRUE(::IsWindowEnabled(owner.m_hWnd));
  owner.Detach();
  QtClearMessageBoxScript();
}
