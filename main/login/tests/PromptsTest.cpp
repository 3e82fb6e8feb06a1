// The name and filter-value prompts, run modally and driven from inside.
#include <gtest/gtest.h>

#include <functional>

#include "CalchubHarness.h"
#include "DlgPrompts.h"
#include "MessageBox.h"
#include "TempInstall.h"
#include "WindowPaint.h"

namespace {

// A prompt with a hook once it is up.
template <class TDlg>
class CDriven : public TDlg {
 public:
  using TDlg::TDlg;
  std::function<void(TDlg&)> m_OnOpen;

 protected:
  BOOL OnInitDialog() override {
    const BOOL r = TDlg::OnInitDialog();
    if (m_OnOpen) m_OnOpen(*this);
    return r;
  }
};

void Picture(CWnd& w, const char* name) {
  w.ShowWindow(SW_SHOW);
  w.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  calchubtest::CCalchubHarness::PumpPending();
  const auto png = std::filesystem::current_path() / name;
  EXPECT_TRUE(QtSaveWindowImage(w.m_hWnd, png.u16string().c_str()));
}

TEST(Prompts, ANameIsEnteredOrKeptAndTheReplyIsCut) {
  CDriven<CDlgTabName> dlg;
  dlg.SetName(u"Aldren Ports");
  dlg.m_OnOpen = [](CDlgTabName& d) {
    CString shown;
    d.GetDlgItemText(1097, shown);
    EXPECT_EQ(shown, CString(u"Aldren Ports"));
    DWORD from = 1, to = 0;
    d.GetDlgItem(1097)->SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    EXPECT_EQ(from, 0u);
    EXPECT_EQ(to, 12u);  // all of it selected
    Picture(d, "tab_name_prompt.png");
    d.SetDlgItemText(1097, u"");
    d.PostMessage(WM_COMMAND, IDOK, 0);
  };
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(dlg.GetName().IsEmpty());  // an empty name is a name

  // the 0x703 reply: the new name after OK, the old title after Cancel, at most 254 units
  struct Case {
    CString title, name;
    INT_PTR result;
    CString want;
  };
  CString longName;
  for (int i = 0; i < 300; ++i) longName += static_cast<char16_t>(u'a' + i % 26);
  // clang-format off
  const Case cases[] = {
    {u"Old", u"New", IDOK, u"New"},
    {u"Old", u"New", IDCANCEL, u"Old"},
    {u"Old", u"", IDOK, u""},
    {u"Old", longName, IDOK, longName.Left(254)},
  };
  // clang-format on
  for (const Case& c : cases) {
    char16_t* reply = CDlgTabName::MakeReply(c.title, c.result, c.name);
    EXPECT_EQ(CString(reply), c.want);
    EXPECT_EQ(reply[254], u'\0');
    delete[] reply;
  }
}

TEST(Prompts, AFilterValueMustBeANumber) {
  QtClearMessageBoxLog();
  QtScriptMessageBox(IDOK);
  CDriven<CDlgFilterTimeSale> dlg;
  dlg.SetFilterValue(1.5f);
  int tries = 0;
  dlg.m_OnOpen = [&](CDlgFilterTimeSale& d) {
    CString shown;
    d.GetDlgItemText(1883, shown);
    EXPECT_EQ(shown, CString(u"1.5"));
    Picture(d, "filter_value_prompt.png");
    d.SetDlgItemText(1883, u"not a number");
    d.SendMessage(WM_COMMAND, IDOK, 0);
    ++tries;
    EXPECT_TRUE(::IsWindowVisible(d.m_hWnd));  // still open
    d.SetDlgItemText(1883, u"2.375");
    d.PostMessage(WM_COMMAND, IDOK, 0);
  };
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(tries, 1);
  EXPECT_EQ(dlg.GetFilterValue(), 2.375f);
  EXPECT_EQ(QtMessageBoxLog().size(), 1u);  // the standard message once
  QtClearMessageBoxScript();
}

}  // namespace
