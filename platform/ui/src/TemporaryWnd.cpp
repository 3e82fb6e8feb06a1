// Temporary window objects typed by the window's class.
#include "AfxCtrl.h"
#include "AfxInternal.h"
#include "Controls.h"
#include "DateTimeCtrl.h"
#include "HeaderCtrl.h"
#include "ListView.h"
#include "RichEdit.h"
#include "TabCtrl.h"
#include "TreeView.h"

namespace qtafxui {

namespace {

template <class T>
CWnd* Make() {
  return new T;
}

struct T_ClassMaker {
  const char16_t* name;
  CWnd* (*make)();
};

const T_ClassMaker kMakers[] = {
    {WC_BUTTON, &Make<CButton>},
    {WC_STATIC, &Make<CStatic>},
    {WC_EDIT, &Make<CEdit>},
    {WC_LISTBOX, &Make<CListBox>},
    {WC_COMBOBOX, &Make<CComboBox>},
    {WC_SCROLLBAR, &Make<CScrollBar>},
    {PROGRESS_CLASS, &Make<CProgressCtrl>},
    {TRACKBAR_CLASS, &Make<CSliderCtrl>},
    {UPDOWN_CLASS, &Make<CSpinButtonCtrl>},
    {WC_LISTVIEW, &Make<CListCtrl>},
    {WC_TREEVIEW, &Make<CTreeCtrl>},
    {WC_TABCONTROL, &Make<CTabCtrl>},
    {WC_HEADER, &Make<CHeaderCtrl>},
    {DATETIMEPICK_CLASS, &Make<CDateTimeCtrl>},
    {RICHEDIT_CLASSW, &Make<CRichEditCtrl>},
    {RICHEDIT_CLASS10A, &Make<CRichEditCtrl>},
};

}  // namespace

CWnd* NewTemporaryWnd(HWND hWnd) {
  char16_t name[64] = {};
  if (::GetClassName(hWnd, name, 64) > 0) {
    for (const T_ClassMaker& m : kMakers)
      if (_wcsicmp(name, m.name) == 0) return m.make();
  }
  return new CWnd;
}

}  // namespace qtafxui
