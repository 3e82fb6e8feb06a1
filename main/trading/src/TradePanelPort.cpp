// The main frame's trading-panel port: the frame makes one container per mode
// in its container bar through it. Installed when the library loads.
#include "AbsCenterManager.h"
#include "DlgProfitLoss.h"
#include "DlgQuickOrder.h"
#include "DlgTradeBidContainer.h"
#include "NCButton.h"
#include "DlgProfitLossAdd.h"
#include "QintorDoc.h"
#include "DlgTradeDownload.h"
#include "DlgTradeSetting.h"
#include "MainFrm.h"
#include "MyControlBar.h"
#include "TradeContainerWnd.h"
#include "WndCef.h"

namespace {

// Passes the frame's requests on to the panel, its pages and the modal dialogs. The port owns no
// panel: callers hold the pointer from CreatePanel and hand it back to DestroyPanel. A nonzero
// mode means simulated trading.
class CTradePanelPort : public CMainFrame::ITradePanelPort {
 public:
  // Returns null when the container bar has no window yet or the panel's window cannot be created.
  // On success the panel fills the bar's client area and belongs to the caller.
  CTradeContainerWnd* CreatePanel(CMainFrame& frame, int iMode) override {
    CMyContainerBar* bar = frame.GetContainerBar();
    if (!bar || !::IsWindow(bar->m_hWnd)) return nullptr;
    auto* panel = new CTradeContainerWnd(iMode);
    CRect rc;
    bar->GetClientRect(&rc);
    if (!panel->Create(iMode ? u"模拟交易" : u"实盘交易", WS_CHILD | WS_CLIPCHILDREN, rc, bar,
                       iMode ? kCmdSimTradePanel : kCmdRealTradePanel)) {
      // Without a window the panel was not added to the bar, so nothing else refers to it and it
      // can be deleted here.
      delete panel;
      return nullptr;
    }
    frame.AddToContainerBar(panel);
    return panel;
  }
  void DestroyPanel(CTradeContainerWnd* pPanel) override { delete pPanel; }
  CWnd* PanelWindow(CTradeContainerWnd* pPanel) override { return pPanel; }
  bool IsPanelMinimized(CTradeContainerWnd* pPanel) override { return pPanel->IsMinimized() != FALSE; }
  int GetPanelLoginState(CTradeContainerWnd* pPanel) override { return pPanel->GetLoginState(); }
  void ShowTradePage(CTradeContainerWnd* pPanel) override { pPanel->ShowTradePage(); }
  void RestorePanel(CTradeContainerWnd* pPanel) override { pPanel->RestoreSize(); }
  void OnMerchRealtimePrice(CTradeContainerWnd* pPanel, CMerch* pMerch) override {
    pPanel->OnMerchRealtimePrice(pMerch);
  }
  // Kind 1 prepares the quick-order window; any other kind opens the order page for the code. Both
  // need the bid container's window, so without it the request is dropped.
  void TradeMerch(CTradeContainerWnd* pPanel, CMerch* pMerch, int iKind) override {
    CDlgTradeBidContainer* bid = pPanel->GetBidContainer();
    if (!bid || !::IsWindow(bid->m_hWnd)) return;
    const CString code = pPanel->GetTradeCode(pMerch);
    if (iKind != 1) {
      bid->ShowOpenPageFor(code, true);
      return;
    }
    CDlgQuickOrder& quick = bid->GetQuickOrder();
    if (!::IsWindow(quick.m_hWnd)) return;
    quick.LoadConfirmSettings();
    // A refused commodity does not end the call: the window still appears, with its name, prices
    // and held lots reset so that nothing of the previous commodity remains.
    if (!quick.SetCommodity(code)) {
      // told in the window itself: nothing to buy or sell
      quick.SetControlText(IDC_QUICK_NAME, u"不可交易");
      for (UINT id : {IDC_QUICK_BUY, IDC_QUICK_SELL})
        if (CNCButton* b = quick.GetButton(id)) b->SetSubCaption(u"0.0");
      quick.ShowHeldLots(false, false);
    }
    // The container offers a toggle, so it is called just when the window is hidden; otherwise a
    // second request would close it.
    if (!bid->IsQuickOrderVisible()) bid->ToggleQuickOrder();
    quick.RefreshPrices();
  }
  // One price goes to up to two listeners, the open book and the open entry dialog, and each is
  // asked first whether it follows this commodity.
  void OnRealtimePrice(CMerch* pMerch) override {
    if (s_pBook && s_pBook->IsAttendTheMerch(pMerch)) s_pBook->OnRealtimePriceUpdate(pMerch);
    if (CDlgProfitLossAdd* entry = CDlgProfitLossAdd::Open())
      if (entry->IsAttendTheMerch(pMerch)) entry->OnRealtimePriceUpdate(pMerch);
  }
  void RunProfitLossBook(CMainFrame& frame) override {
    CDlgProfitLoss dlg;
    // The book lives on this stack frame. The pointer lets OnRealtimePrice reach it while the
    // dialog runs, and it is cleared before the dialog is destroyed.
    s_pBook = &dlg;
    frame.RunPageDialog(dlg);
    s_pBook = nullptr;
  }
  void RunTradeSettings(CMainFrame& frame) override {
    CDlgTradeSetting dlg;
    frame.RunPageDialog(dlg);
  }
  // Answers for a path by looking it up in the user's program list. An unreadable list or a path
  // that equals no entry gives false; the first matching entry decides through
  // CheckTradeAppBeforeStart.
  bool MayStartTradeProgram(const CString& StrPath) override {
    CQintorDoc* doc = GetAppDocument();
    CAbsCenterManager* center = doc ? doc->m_pAbsCenterManager : nullptr;
    CTradeAppList list(center ? center->GetUserName() : CString());
    if (!list.Read()) return false;
    for (const T_TradeAppInfo& a : list.Apps())
      if (list.ProgramFile(a) == StrPath) return CheckTradeAppBeforeStart(list, a);
    return false;
  }
  void ForwardTradeAppDownload(int iBrowserId, const std::string& strParams) override {
    CWndCef* web = CCefListener::Instance().FindByBrowserId(iBrowserId);
    if (!web || !::IsWindow(web->m_hWnd)) return;
    // Other web windows can have the same kind of child, so the request goes on only if the parent
    // really is the download page.
    auto* page = dynamic_cast<CDlgTradeDownload*>(web->GetParent());
    if (!page) return;
    // the address the calling page stands at now, for the page's origin
    // check; while the browser has shown no web page (nothing loaded, or an
    // error page, neither of which can call the bridge) the address it was sent to
    CString address = web->GetPageUrl();
    if (CefRefPtr<ClientHandler> client = web->GetClient())
      if (CefRefPtr<CefBrowser> browser = client->GetMainBrowser()) {
        const std::string now = browser->GetMainFrame()->GetURL().ToString();
        if (now.rfind("https://", 0) == 0 || now.rfind("http://", 0) == 0) address = qtstr::FromUtf8(now);
      }
    // SendMessage returns after the page has handled the message, so both string pointers stay
    // valid meanwhile. A posted message would outlive the local address, and a receiver that needs
    // the texts later has to copy them.
    page->SendMessage(CDlgTradeDownload::kMsgTradeChoice, reinterpret_cast<WPARAM>(strParams.c_str()),
                      reinterpret_cast<LPARAM>(address.GetString()));
  }
  static inline CDlgProfitLoss* s_pBook = nullptr;
};

// Must stand before the installer: objects of one source file are destroyed in reverse order, so
// the port still exists when the installer's destructor compares and clears it.
CTradePanelPort g_tradePanelPort;

struct CTradePanelPortInstaller {
  CTradePanelPortInstaller() { CMainFrame::SetTradePanelPort(&g_tradePanelPort); }
  ~CTradePanelPortInstaller() {
    // Another port may have been set since, and that one is left in place.
    if (CMainFrame::GetTradePanelPort() == &g_tradePanelPort) CMainFrame::SetTradePanelPort(nullptr);
  }
} g_tradePanelPortInstaller;

}  // namespace
