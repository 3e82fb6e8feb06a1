// CDialog with data exchange: a modal round trip driven from the owner's
// WM_ENTERIDLE, failing validation and parsing with the prompt shown (the
// message-box hook answers it) and the old value kept, and the parsing of
// every DDX_Text type.
#include "AfxWin.h"
#include "DialogTestSupport.h"
#include "TestResourceIds.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Test dialog whose members start at known values, so a round trip can tell an untouched member
// from one the exchange wrote.
class COrderDlg : public CDialog {
 public:
  explicit COrderDlg(CWnd* parent) : CDialog(IDD_ORDER, parent) {}
  CString m_name = u"初始";
  int m_qty = 5;
  int m_side = 1;
  int m_inits = 0;

 protected:
  // The base call loads the controls through DoDataExchange, so the members must hold their
  // starting values before it runs.
  BOOL OnInitDialog() override {
    ++m_inits;
    return CDialog::OnInitDialog();
  }
  // Runs in both directions, as pDX decides. Each DDV call directly follows the DDX call for its
  // control, because a failed check returns the focus to the control exchanged last. A failure
  // throws, so the controls after it are not read.
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Text(pDX, IDC_NAME, m_name);
    DDV_MaxChars(pDX, m_name, 12);
    DDX_Text(pDX, IDC_QTY, m_qty);
    DDV_MinMaxInt(pDX, m_qty, 1, 1000);
    // Exchanges a zero-based position in the radio group that starts at IDC_BUY: the initial 1
    // checks IDC_SELL.
    DDX_Radio(pDX, IDC_BUY, m_side);
  }
};

CString Text(HWND dlg, int id) {
  CString s;
  CWnd::FromHandle(dlg)->GetDlgItemText(id, s);
  return s;
}

class AfxDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dlgtest::RegisterControls();
    QtClearMessageBoxLog();
    QtClearMessageBoxScript();
    // ownerWnd only wraps the window. guard owns it, which is why TearDown detaches before the
    // members are destroyed.
    ownerWnd.Attach(guard(wintest::MakeTop(80, 60, 520, 420)));
    // each idle period of the dialog's modal loop runs the next step
    wintest::Recorder::Get().handlers[ownerWnd.m_hWnd] = [this](HWND, UINT m, WPARAM w, LPARAM l, LRESULT*) {
      // The owner gets this message with the dialog's handle in lParam. Once the steps run out,
      // further idle periods do nothing.
      if (m == WM_ENTERIDLE && w == MSGF_DIALOGBOX && next < steps.size()) {
        ownerDisabled.push_back(!::IsWindowEnabled(ownerWnd.m_hWnd));
        // next advances before the step's body runs, so an idle period raised inside a step cannot
        // run the same step again.
        steps[next++](reinterpret_cast<HWND>(l));
      }
      return false;
    };
  }
  void TearDown() override {
    ownerWnd.Detach();
    QtClearMessageBoxScript();
  }
  wintest::WindowGuard guard;
  CWnd ownerWnd;
  std::vector<std::function<void(HWND)>> steps;
  size_t next = 0;
  // One entry per step run: whether the modal loop had the owner disabled at that moment.
  std::vector<bool> ownerDisabled;
};

}  // namespace

TEST_F(AfxDialogTest, DoModalExchangesDataBothWaysAndReturnsTheCode) {
  COrderDlg dlg(&ownerWnd);
  CString shownName, shownQty;
  UINT sellChecked = 0;
  // Runs inside DoModal, so the locals captured by reference are still alive. It reads what the
  // members put into the controls before overwriting them.
  steps.push_back([&](HWND d) {
    shownName = Text(d, IDC_NAME);
    shownQty = Text(d, IDC_QTY);
    sellChecked = IsDlgButtonChecked(d, IDC_SELL);
    SetDlgItemTextW(d, IDC_NAME, u"示例 Trader");
    // The surrounding spaces are deliberate: parsing skips them and yields 250.
    SetDlgItemTextW(d, IDC_QTY, u" 250 ");
    CheckRadioButton(d, IDC_BUY, IDC_NOTE, IDC_NOTE);
    // Posted, not sent, so this step returns to the modal loop before OK is handled.
    PostMessageW(d, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.m_inits, 1);
  EXPECT_EQ(shownName, CString(u"初始"));
  EXPECT_EQ(shownQty, CString(u"5"));
  EXPECT_EQ(sellChecked, UINT(BST_CHECKED));
  EXPECT_EQ(dlg.m_name, CString(u"示例 Trader"));
  EXPECT_EQ(dlg.m_qty, 250);
  EXPECT_EQ(dlg.m_side, 3);  // the disabled "Hold" still counts in the group
  // Exactly one step ran, and the owner was disabled during it.
  ASSERT_EQ(ownerDisabled, std::vector<bool>{true});
  EXPECT_TRUE(::IsWindowEnabled(ownerWnd.m_hWnd));
  EXPECT_EQ(dlg.m_hWnd, nullptr);
  EXPECT_TRUE(QtMessageBoxLog().empty());
}

// Escape in a modeless dialog cancels it: it hides and lives on.
TEST_F(AfxDialogTest, AModelessDialogHidesWhenCancelled) {
  COrderDlg dlg(&ownerWnd);
  ASSERT_TRUE(dlg.Create(IDD_ORDER, &ownerWnd));
  dlg.ShowWindow(SW_SHOW);
  ASSERT_TRUE(dlg.IsWindowVisible());
  // Sent, so the cancel has been handled by the time visibility is checked.
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  EXPECT_FALSE(dlg.IsWindowVisible());
  EXPECT_TRUE(::IsWindow(dlg.m_hWnd));
  dlg.DestroyWindow();
}

TEST_F(AfxDialogTest, FailedValidationPromptsRefocusesAndKeepsTheOldValue) {
  COrderDlg dlg(&ownerWnd);
  // Answers are queued before DoModal because the prompts appear inside it. Each is tied to part
  // of the text it expects.
  QtScriptMessageBox(IDOK, u"between 1 and 1000");
  QtScriptMessageBox(IDOK, u"Please enter an integer.");
  QtScriptMessageBox(IDOK, u"no more than 12");
  HWND focusAfterRange = nullptr, focusAfterParse = nullptr;
  bool stillOpen = false;
  int qtyAfterParse = 0;
  // Each OK is sent, so its prompt, focus change and member updates are complete when the next
  // line looks at them.
  steps.push_back([&](HWND d) {
    SetDlgItemTextW(d, IDC_QTY, u"5000");
    SendMessageW(d, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    // Keeps the handle only if the edit has the focus. Null therefore means failure when checked
    // after DoModal.
    focusAfterRange = ::GetFocus() == GetDlgItem(d, IDC_QTY) ? GetDlgItem(d, IDC_QTY) : nullptr;
    SetDlgItemTextW(d, IDC_QTY, u"12abc");
    SendMessageW(d, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    focusAfterParse = ::GetFocus() == GetDlgItem(d, IDC_QTY) ? GetDlgItem(d, IDC_QTY) : nullptr;
    qtyAfterParse = dlg.m_qty;
    SetDlgItemTextW(d, IDC_QTY, u"7");
    // 23 characters against a limit of 12. The 7 set above never reaches m_qty, because the
    // exchange stops here.
    SetDlgItemTextW(d, IDC_NAME, u"A name that is too long");
    SendMessageW(d, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    stillOpen = ::IsWindowVisible(d) != FALSE;
    // Cancel performs no exchange, so the members keep what the failed attempts left in them.
    PostMessageW(d, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_NE(focusAfterRange, nullptr);
  EXPECT_NE(focusAfterParse, nullptr);
  EXPECT_TRUE(stillOpen);
  // text that does not parse leaves the member as it was; a value that
  // parses is kept even when its validation fails
  // (the name is exchanged first: its failure ends the last exchange
  // before the quantity)
  EXPECT_EQ(qtyAfterParse, 5000);
  EXPECT_EQ(dlg.m_qty, 5000);
  EXPECT_EQ(dlg.m_name, CString(u"A name that is too long"));
  std::vector<QtMessageBoxRecord> log = QtMessageBoxLog();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].text, u"Please enter an integer between 1 and 1000.");
  EXPECT_EQ(log[1].text, u"Please enter an integer.");
  EXPECT_EQ(log[2].text, u"Enter no more than 12 characters.");
  for (const auto& r : log) {
    EXPECT_TRUE(r.scripted);
    EXPECT_EQ(r.type & MB_ICONMASK, UINT(MB_ICONEXCLAMATION));
  }
}

namespace {

// One edit in a dialog made in memory, for exchanges of single values.
struct EditDialog {
  explicit EditDialog(HWND owner) {
    QtDialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION;
    t.cx = 100;
    t.cy = 30;
    QtDialogItem e;
    e.className = u"QtDlgEdit";
    e.id = 10;
    e.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    e.cx = 80;
    e.cy = 14;
    t.items.push_back(e);
    // The template bytes are needed only while the dialog is being created, so a local buffer is
    // enough.
    std::vector<BYTE> b = QtBuildDialogTemplate(t);
    hwnd = CreateDialogIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(b.data()), owner,
                                      dlgtest::RecordingDlgProc, 0);
  }
  ~EditDialog() {
    // The dialog may already have been destroyed along with its owner.
    if (IsWindow(hwnd)) DestroyWindow(hwnd);
  }
  // Saves the text through DDX_Text into value; false when it failed.
  template <typename T>
  bool Save(const char16_t* text, T& value) {
    SetDlgItemTextW(hwnd, 10, text);
    CDataExchange dx(CWnd::FromHandle(hwnd), TRUE);
    try {
      DDX_Text(&dx, 10, value);
    } catch (CUserException* e) {
      // The exchange reports failure by exception after prompting. The catcher must release it
      // with Delete.
      e->Delete();
      return false;
    }
    return true;
  }
  template <typename T>
  CString Load(T value) {
    CDataExchange dx(CWnd::FromHandle(hwnd), FALSE);
    // DDX_Text needs a modifiable variable even when loading. The by-value parameter provides one,
    // so callers can pass literals.
    DDX_Text(&dx, 10, value);
    return Text(hwnd, 10);
  }
  HWND hwnd;
};

}  // namespace

TEST_F(AfxDialogTest, TextExchangeParsesEachTypeAndRefusesTheRest) {
  EditDialog d(ownerWnd.m_hWnd);
  ASSERT_NE(d.hwnd, nullptr);
  QtScriptMessageBox(IDOK);  // every prompt below
  // Ten of the saves below are expected to fail, so the queue is longer than one prompt for each
  // requires.
  for (int i = 0; i < 40; ++i) QtScriptMessageBox(IDOK);

  struct IntCase {
    const char16_t* text;
    bool ok;
    int value;
  } ints[] = {{u"42", true, 42},          {u"  -17 ", true, -17}, {u"", false, 0},        {u"3.5", false, 0},
              {u"12abc", false, 0},       {u"２", false, 0},       {u"2147483648", false, 0}, {u"-2147483648", true, INT_MIN}};
  for (const IntCase& c : ints) {
    // 99 is no case's expected value, so finding it afterwards shows that a failed parse wrote
    // nothing.
    int v = 99;
    EXPECT_EQ(d.Save(c.text, v), c.ok) << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
    EXPECT_EQ(v, c.ok ? c.value : 99);
  }
  UINT u = 1;
  // A negative number is refused instead of wrapping to 4294967295, which is itself valid below.
  EXPECT_FALSE(d.Save(u"-1", u));
  EXPECT_TRUE(d.Save(u"4294967295", u));
  EXPECT_EQ(u, 4294967295u);
  BYTE b = 0;
  // One past the range of a BYTE: refused, not truncated to 0.
  EXPECT_FALSE(d.Save(u"256", b));
  EXPECT_TRUE(d.Save(u"255", b));
  double x = 0;
  EXPECT_TRUE(d.Save(u" 1.5e3", x));
  EXPECT_EQ(x, 1500.0);
  EXPECT_FALSE(d.Save(u"1.5.3", x));
  EXPECT_FALSE(d.Save(u"nan", x));
  float f = 0;
  EXPECT_TRUE(d.Save(u"10.25", f));
  EXPECT_EQ(f, 10.25f);
  // Finite as a double but beyond the largest float, about 3.4e38.
  EXPECT_FALSE(d.Save(u"1e39", f));

  EXPECT_EQ(d.Load(-305), CString(u"-305"));
  EXPECT_EQ(d.Load(0.1), CString(u"0.1"));
  // Digits must follow float precision: widened to double, this value is about 10.3299999.
  EXPECT_EQ(d.Load(10.33f), CString(u"10.33"));
  EXPECT_EQ(d.Load(DWORD(4000000000u)), CString(u"4000000000"));

  std::vector<QtMessageBoxRecord> log = QtMessageBoxLog();
  ASSERT_FALSE(log.empty());
  // The empty string is the first failure and 1e39 the last, so the two ends of the log show the
  // integer and the floating-point prompts.
  EXPECT_EQ(log[0].text, u"Please enter an integer.");
  EXPECT_EQ(log.back().text, u"Please enter a number.");
}

TEST(MessageBoxHook, ScriptedAnswersByTextThenInOrderAndEveryBoxRecorded) {
  QtClearMessageBoxLog();
  QtClearMessageBoxScript();
  QtScriptMessageBox(IDYES);
  // Queued second but used first, since its text matches the first box. The general IDYES stays
  // for the second box.
  QtScriptMessageBox(IDNO, u"删除");
  EXPECT_EQ(MessageBoxW(nullptr, u"确定删除自选股“示例”吗？", u"提示", MB_YESNO | MB_ICONQUESTION), IDNO);
  EXPECT_EQ(MessageBoxW(nullptr, u"Save the layout?", nullptr, MB_YESNOCANCEL), IDYES);
  std::vector<QtMessageBoxRecord> log = QtMessageBoxLog();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].caption, u"提示");
  EXPECT_EQ(log[0].type, UINT(MB_YESNO | MB_ICONQUESTION));
  EXPECT_EQ(log[0].result, IDNO);
  EXPECT_TRUE(log[0].scripted);
  EXPECT_EQ(log[1].caption, u"错误");  // the caption of a box without one
  QtClearMessageBoxScript();
}
