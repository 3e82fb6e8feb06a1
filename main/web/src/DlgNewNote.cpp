/*
 * Edits a user note in a modal dialog that works on its own copy. OnInitDialog fills the controls
 * from the copy, and OnOK checks both texts before writing to it. EditUserNote takes the copy back
 * after IDOK alone, so a cancelled dialog leaves the caller's note unchanged.
 */
#include "DlgNewNote.h"

#include "AbsCenterManager.h"
#include "AfxTime.h"
#include "DateTimeCtrl.h"
#include "Language.h"
#include "Merch.h"
#include "MerchManager.h"
#include "MessageBoxFront.h"
#include "QintorDoc.h"
#include "UtilTool.h"

CDlgNewNote::CDlgNewNote(const T_UserNoteInfo& note, CWnd* pParent) : CDialogEx(IDD, pParent), m_Note(note) {}

BOOL CDlgNewNote::OnInitDialog() {
  CDialogEx::OnInitDialog();
  // the stored texts are edited as they are: a converted copy would be saved converted
  SetDlgItemText(kTitleId, m_Note.m_StrTitle);
  SetDlgItemText(kContentId, m_Note.m_StrContent);
  // A value outside 0 to 3 checks no button here, and OnOK stores 0 if none is chosen.
  if (m_Note.m_iWeather >= 0 && m_Note.m_iWeather <= 3)
    CheckRadioButton(kFirstWeatherId, kLastWeatherId, kFirstWeatherId + m_Note.m_iWeather);
  if (auto* date = static_cast<CDateTimeCtrl*>(GetDlgItem(kDateId))) {
    const CTime t(m_Note.m_Time.GetTime());
    date->SetTime(&t);
  }
  CString caption = m_Note.m_uiId != 0 ? u"编辑投资日记" : u"撰写投资日记";
  CQintorDoc* doc = GetAppDocument();
  CAbsCenterManager* center = doc ? doc->m_pAbsCenterManager : nullptr;
  const CString& code = m_Note.m_MerchKey.m_StrMerchCode;
  if (!code.IsEmpty() && center) {
    CMerch* merch = nullptr;
    CString full;
    // The caption ends in [name-code] when the merch is found, otherwise in [code].
    if (center->GetMerchManager().FindMerch(code, m_Note.m_MerchKey.m_iMarketId, merch) && merch)
      full.Format(u"%s [%s-%s]", caption.GetString(),
                  CUtilTool::GetInistance().GetMerchNameUseLanguage(*merch, EGMMDispFirst).GetString(), code.GetString());
    else
      full.Format(u"%s [%s]", caption.GetString(), code.GetString());
    caption = full;
  }
  SetWindowText(LgConvertTS(caption));
  if (CWnd* title = GetDlgItem(kTitleId)) title->SetFocus();
  return FALSE;
}

// Explains the refusal, then selects the whole text of the box for retyping. OnOK returns straight
// after it without the base call, which keeps the dialog open.
void CDlgNewNote::Refuse(UINT nBoxId, const CString& StrText) {
  LgPromptBox(StrText, MB_OK | MB_ICONEXCLAMATION);
  if (CWnd* box = GetDlgItem(nBoxId)) {
    box->SetFocus();
    box->SendMessage(EM_SETSEL, 0, -1);
  }
}

void CDlgNewNote::OnOK() {
  CString title, content;
  GetDlgItemText(kTitleId, title);
  GetDlgItemText(kContentId, content);
  CString text;
  // A title of exactly kNoteTitleMax characters still passes.
  if (title.GetLength() > kNoteTitleMax) {
    text.Format(u"标题不能超出 %d 个字符，您输入了 %d 字符", kNoteTitleMax, title.GetLength());
    return Refuse(kTitleId, text);
  }
  if (title.IsEmpty()) return Refuse(kTitleId, u"标题不能为空");
  if (content.GetLength() > kNoteContentMax) {
    text.Format(u"内容不能超出 %d 个字符，您输入了 %d 字符", kNoteContentMax, content.GetLength());
    return Refuse(kContentId, text);
  }
  m_Note.m_iWeather = 0;
  for (int id = kFirstWeatherId; id <= kLastWeatherId; ++id)
    if (IsDlgButtonChecked(id) == BST_CHECKED) m_Note.m_iWeather = id - kFirstWeatherId;
  if (auto* date = static_cast<CDateTimeCtrl*>(GetDlgItem(kDateId))) {
    CTime t;
    // When the control gives no valid date, the note keeps its earlier time.
    if (date->GetTime(t) == GDT_VALID) m_Note.m_Time = CGmtTime(t.GetTime());
  }
  m_Note.m_StrTitle = title;
  m_Note.m_StrContent = content;
  CDialogEx::OnOK();
}

bool EditUserNote(T_UserNoteInfo& note) {
  CDlgNewNote dlg(note, AfxGetMainWnd());
  if (dlg.DoModal() != IDOK) return false;
  note = dlg.GetNote();
  return true;
}
