// The log-in dialog as the start-up sees it: made with the document's
// observer, told whether this is the first start, run modally. DoModal gives
// IDOK only once the data centre has synchronised the markets. The real
// dialog registers its factory; until then a minimal one waits for OK or
// Cancel.
#pragma once

#include "AbsCenterManager.h"
#include "AfxWin.h"

class CAbsLoginDialog {
 public:
  virtual ~CAbsLoginDialog() = default;
  virtual void SetFirstStart(int32_t bFirstStart) = 0;
  virtual INT_PTR DoModal() = 0;
};

typedef CAbsLoginDialog* (*PFN_CreateLoginDialog)(CAbsLoginDlgObserver* pObserver, CWnd* pParent);
// null: back to the minimal dialog.
void SetLoginDialogFactory(PFN_CreateLoginDialog pfnCreate);
CAbsLoginDialog* CreateLoginDialog(CAbsLoginDlgObserver* pObserver, CWnd* pParent);

// Set by the log-in dialog's command 1129, cleared by its normal log-in.
extern int g_nLoginCmd1129Flag;

enum { IDD_MINIMAL_LOGIN = 129 };
