// What the broker queue views share: the broker cells of a level-2 queue
// side, the one-shot update throttle, and the broker-cell menu with its
// follow and colour commands.
//
// Threads: UI thread only.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "AfxWin.h"
#include "Menu.h"

class CAbsCenterManager;
class CGridCtrl;
class CIoViewBase;
class CMerch;

namespace hkbroker {

constexpr UINT kFollowCommand = 41002, kColourCommand = 41003, kFirstBlockCommand = 41010;
constexpr UINT kShowNameCommand = 63046;
constexpr UINT kFirstViewCommand = 41001, kLastViewCommand = 45000;
constexpr UINT_PTR kQuoteTimerId = 12345, kQueueTimerId = 12346;
constexpr DWORD kThrottleMs = 250;
constexpr UINT kInitMerchMessage = WM_USER + 267;  // 1291

// One side of a queue in a grid, positions laid out column by column.
struct T_QueueLayout {
  int iPositions = 10;
  int iRows = 5;
  int iFirstColumn = 0;        // of the side
  bool bAppendBlanks = false;  // two blanks after the ask side's texts
};

// The spread marker of a side: "-1s" (bid) or "+2s" (ask).
CString SpreadText(bool bBuySide, int iSteps);
// The broker's display name; empty when the centre manager does not know the number.
CString BrokerName(CAbsCenterManager* pCenter, int iBrokerNo);
// Writes one queue side of the merch's level-2 record into the grid. Cells
// beyond the queue are emptied with data word 0; a spread marker has -1.
void FillQueueSide(CGridCtrl& Grid, CAbsCenterManager* pCenter, CMerch* pMerch, bool bBuySide,
                   const T_QueueLayout& Layout, bool bShowNumbers, const std::map<CString, COLORREF>& Favourites,
                   COLORREF clrBack, COLORREF clrText);

// Writes the stocks one broker stands in (its buy or sell list of the data
// centre's broker record) down the grid's columns: "code-count" texts, spread
// markers (data word -1), a stock's market id as data word and its name as
// tip; emptied cells get data word 0. The codes, kept apart from the texts,
// go to Codes by position. False when the grid has no cells.
bool FillBrokerStocks(CGridCtrl& Grid, CAbsCenterManager* pCenter, int iBrokerNo, bool bBuySide, COLORREF clrText,
                      std::vector<CString>& Codes);

// The one-shot coalescing of a burst of updates: the first is shown at once,
// one more 250 ms after it.
class CUpdateThrottle {
 public:
  // True when the update is to wait; arms the timer once.
  bool IsDeferred(CWnd* pWnd, UINT_PTR nTimerId, CMerch* pMerch, bool bPerMerch);
  void Reset(CWnd* pWnd, UINT_PTR nTimerId);
  void Note(CMerch* pMerch);
  bool IsPending() const { return m_bPending; }

 private:
  CMerch* m_pMerch = nullptr;
  DWORD m_dwTick = 0;
  bool m_bPending = false;
};

// Runs a pop-up menu at a screen point and answers the chosen command (0 for
// none); tests replace it.
using MenuRunner = std::function<UINT(CMenu& Menu, CPoint ptScreen, CWnd* pOwner)>;
void SetMenuRunner(MenuRunner f);
UINT RunMenu(CMenu& Menu, CPoint ptScreen, CWnd* pOwner);
// Runs the favourite-broker dialog (DoModal unless set; tests replace it).
using DialogRunner = std::function<INT_PTR(CDialog& Dialog)>;
void SetDialogRunner(DialogRunner f);
INT_PTR RunDialog(CDialog& Dialog);

// The cell under a screen point of a grid: false when none.
bool CellAtScreenPoint(CGridCtrl& Grid, CPoint ptScreen, int& iRow, int& iCol);
// The broker-cell menu of a view: its show-names entry, the follow pop-up and
// the view-group entries. The chosen command: 63046 goes to the main frame,
// the others to the view. False when no cell holds the point.
bool ShowBrokerMenu(CIoViewBase* pView, CGridCtrl& Grid, CPoint ptScreen, bool bShowNumbers,
                    const std::map<CString, COLORREF>& Favourites);
// 41002 for the current merch: follows the menu's broker, or stops following it.
void ToggleFollow(CIoViewBase* pView, CMerch* pMerch, const std::map<CString, COLORREF>& Favourites);
// 41003: the favourite-broker dialog.
void EditFavouriteColours();
// The main frame's remembered menu broker (empty without a main frame).
CString GetMenuBroker();
void SetMenuBroker(const CString& StrName);

}  // namespace hkbroker
