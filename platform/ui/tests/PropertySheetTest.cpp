// Property sheets: pages made when first shown and sized into the sheet,
// page changes that ask the page being left, OK that applies every page
// shown, Apply enabled by a changed page, Ctrl+Tab between the pages.
#include "AfxWin.h"
#include "DialogTestSupport.h"
#include "PropertySheet.h"
#include "TestResourceIds.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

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
    dlgtest::DlgKey(::GetFocus(), VK_TAB, {VK_CONTROL});
  });
  steps.push_back([&](HWND s) {
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    EXPECT_NE(b.m_hWnd, nullptr);
    EXPECT_FALSE(::IsWindowVisible(a.m_hWnd));
    EXPECT_EQ(::IsDlgButtonChecked(b.m_hWnd, IDC_BUY), UINT(BST_CHECKED));
    ::CheckDlgButton(b.m_hWnd, IDC_BUY, BST_UNCHECKED);
    // Enter on a page presses the sheet's OK
    dlgtest::DlgKey(::GetFocus(), VK_RETURN);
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

namespace {

// A page that writes down every notification of its sheet ("A:kill",
// "B:apply1": the code and, for PSN_APPLY and PSN_RESET, the lParam) and
// answers as it is told.
class CLoggingPage : public CPropertyPage {
 public:
  CLoggingPage(UINT id, const char* name, std::vector<std::string>* log)
      : CPropertyPage(id), m_name(name), m_log(log) {}
  bool refuseSet = false, refuseCancel = false, invalidOnce = false;
  bool fromSheet = true;  // every notification came from the sheet's window
  int oks = 0, cancels = 0;

  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
    auto* psn = reinterpret_cast<PSHNOTIFY*>(lParam);
    const char* what = nullptr;
    switch (psn->hdr.code) {
      case PSN_SETACTIVE: what = "set"; break;
      case PSN_KILLACTIVE: what = "kill"; break;
      case PSN_APPLY: what = psn->lParam ? "apply1" : "apply0"; break;
      case PSN_RESET: what = psn->lParam ? "reset1" : "reset0"; break;
      case PSN_QUERYCANCEL: what = "querycancel"; break;
    }
    if (what) {
      m_log->push_back(m_name + ":" + what);
      fromSheet = fromSheet && psn->hdr.hwndFrom == ::GetParent(m_hWnd);
    }
    if (psn->hdr.code == PSN_APPLY && invalidOnce) {
      invalidOnce = false;
      *pResult = PSNRET_INVALID;
      return TRUE;
    }
    return CPropertyPage::OnNotify(wParam, lParam, pResult);
  }
  BOOL OnSetActive() override { return refuseSet ? FALSE : CPropertyPage::OnSetActive(); }
  BOOL OnQueryCancel() override { return !refuseCancel; }
  void OnOK() override { ++oks; }
  void OnCancel() override { ++cancels; }

 private:
  std::string m_name;
  std::vector<std::string>* m_log;
};

using Log = std::vector<std::string>;

}  // namespace

TEST(PropertySheet, PagesHearTheSheetThroughPsnNotificationsAndTheirAnswersCount) {
  dlgtest::RegisterControls();
  wintest::WindowGuard guard;
  CWnd owner;
  owner.Attach(guard(wintest::MakeTop(60, 60, 600, 450)));
  Log log;
  CLoggingPage a(IDD_PAGE_A, "A", &log), b(IDD_PAGE_B, "B", &log), c(IDD_PAGE_A, "C", &log);
  CPropertySheet sheet(u"自选设置", &owner);
  sheet.AddPage(&a);
  sheet.AddPage(&b);
  sheet.AddPage(&c);

  std::vector<std::function<void(HWND)>> steps;
  size_t next = 0;
  wintest::Recorder::Get().handlers[owner.m_hWnd] = [&](HWND, UINT m, WPARAM, LPARAM l, LRESULT*) {
    if (m == WM_ENTERIDLE && next < steps.size()) steps[next++](reinterpret_cast<HWND>(l));
    return false;
  };
  Log opened, changed, refused, applied, invalid, cancelRefused;
  int activeAfterRefusal = -1, activeAfterInvalid = -1;
  bool bShownAfterRefusal = false, cHidden = false, applyOff = false, stillOpen = false, aShown = false;
  int oksAfterApply = -1;
  steps.push_back([&](HWND s) {
    opened = log;
    log.clear();
    // to the second page: the first is asked, the second told
    sheet.SetActivePage(1);
    changed = log;
    log.clear();
    // a page that refuses to be shown leaves the one before it in place
    c.refuseSet = true;
    EXPECT_FALSE(sheet.SetActivePage(2));
    refused = log;
    activeAfterRefusal = sheet.GetActiveIndex();
    bShownAfterRefusal = ::IsWindowVisible(b.m_hWnd) != FALSE;
    cHidden = c.m_hWnd && !::IsWindowVisible(c.m_hWnd);
    c.refuseSet = false;
    log.clear();
    // Apply: every page made so far applies, the active page is active again
    a.SetModified();
    ::SendMessageW(s, WM_COMMAND, MAKEWPARAM(ID_APPLY_NOW, BN_CLICKED), 0);
    applied = log;
    oksAfterApply = a.oks + b.oks + c.oks;
    applyOff = !::IsWindowEnabled(::GetDlgItem(s, ID_APPLY_NOW));
    log.clear();
    // OK with a page whose data is invalid: the sheet stays, on that page
    a.invalidOnce = true;
    ::SendMessageW(s, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    invalid = log;
    activeAfterInvalid = sheet.GetActiveIndex();
    aShown = ::IsWindowVisible(a.m_hWnd) && !::IsWindowVisible(b.m_hWnd);
    log.clear();
    // Cancel refused by the active page
    a.refuseCancel = true;
    ::SendMessageW(s, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    cancelRefused = log;
    stillOpen = ::IsWindow(s) && ::IsWindowVisible(s);
    a.refuseCancel = false;
    log.clear();
    // the close box: every page is reset, told it was the close box
    ::SendMessageW(s, WM_CLOSE, 0, 0);
  });
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  EXPECT_EQ(opened, (Log{"A:set"}));
  EXPECT_EQ(changed, (Log{"A:kill", "B:set"}));
  EXPECT_EQ(refused, (Log{"B:kill", "C:set"}));
  EXPECT_EQ(activeAfterRefusal, 1);
  EXPECT_TRUE(bShownAfterRefusal);
  EXPECT_TRUE(cHidden);
  EXPECT_EQ(applied, (Log{"B:kill", "A:apply0", "B:apply0", "C:apply0", "B:set"}));
  EXPECT_EQ(oksAfterApply, 3);  // OnApply calls OnOK
  EXPECT_TRUE(applyOff);
  EXPECT_EQ(invalid, (Log{"B:kill", "A:apply1", "A:set"}));
  EXPECT_EQ(activeAfterInvalid, 0);
  EXPECT_TRUE(aShown);
  EXPECT_EQ(cancelRefused, (Log{"A:querycancel"}));
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(log, (Log{"A:querycancel", "A:reset1", "B:reset1", "C:reset1"}));
  EXPECT_EQ(a.cancels + b.cancels + c.cancels, 3);  // OnReset calls OnCancel
  EXPECT_EQ(a.oks + b.oks + c.oks, 3);              // the refused OK applied nothing
  EXPECT_TRUE(a.fromSheet && b.fromSheet && c.fromSheet);
  owner.Detach();
}
