/*
 * Extends the rich edit control with RTF transfer as a string, formatting of the selection and the
 * clipboard commands. RTF passes through stream callbacks, which find their buffer through the
 * cookie. The character setters read the current format, change a field, set dwMask to what they
 * mean to change and write the structure back, so the selection's other attributes stay as they
 * are.
 */
#include "AutoRichEditCtrl.h"

#include "CodePage.h"
#include "CommonDialogs.h"

#include <string>

IMPLEMENT_DYNAMIC(CAutoRichEditCtrl, CRichEditCtrl)

namespace {

DWORD CALLBACK CollectBytes(DWORD_PTR dwCookie, LPBYTE pbBuff, LONG cb, LONG* pcb) {
  auto* out = reinterpret_cast<std::string*>(dwCookie);
  // The control calls this repeatedly with pieces of the text. Reporting the full count and
  // returning 0 keeps the stream going.
  out->append(reinterpret_cast<const char*>(pbBuff), static_cast<size_t>(cb));
  *pcb = cb;
  return 0;
}

struct Feed {
  std::string bytes;
  size_t at = 0;
};

DWORD CALLBACK FeedBytes(DWORD_PTR dwCookie, LPBYTE pbBuff, LONG cb, LONG* pcb) {
  auto* in = reinterpret_cast<Feed*>(dwCookie);
  // Never more than what is left is copied. Once all bytes are handed over n is 0, and a count of
  // 0 tells the control that the stream has ended.
  size_t n = std::min<size_t>(static_cast<size_t>(cb < 0 ? 0 : cb), in->bytes.size() - in->at);
  memcpy(pbBuff, in->bytes.data() + in->at, n);
  in->at += n;
  *pcb = static_cast<LONG>(n);
  return 0;
}

}  // namespace

CString CAutoRichEditCtrl::GetRTF() {
  std::string bytes;
  EDITSTREAM es{};
  es.dwCookie = reinterpret_cast<DWORD_PTR>(&bytes);
  es.pfnCallback = CollectBytes;
  StreamOut(SF_RTF, es);
  // converted once: a double-byte character may straddle two chunks
  std::u16string text = qtsys::MultiToWide(CP_ACP, bytes);
  return CString(text.c_str(), static_cast<int>(text.size()));
}

void CAutoRichEditCtrl::SetRTF(const CString& sRTF) {
  Feed feed;
  feed.bytes = qtsys::WideToMulti(CP_ACP, std::u16string_view(sRTF.GetString(), static_cast<size_t>(sRTF.GetLength())));
  EDITSTREAM es{};
  es.dwCookie = reinterpret_cast<DWORD_PTR>(&feed);
  es.pfnCallback = FeedBytes;
  // Without the selection flag the stream replaces the whole contents. The callback runs inside
  // this call, so the local feed lives long enough.
  StreamIn(SF_RTF, es);
}

CHARFORMAT2 CAutoRichEditCtrl::GetCharFormat(DWORD dwMask) {
  CHARFORMAT2 cf{};
  cf.cbSize = sizeof cf;
  cf.dwMask = dwMask;
  // The control rewrites dwMask here: on return it names the attributes that are uniform over the
  // selection, which SetCharStyle relies on.
  GetSelectionCharFormat(cf);
  return cf;
}

BOOL CAutoRichEditCtrl::SelectionIsBold() { return (GetCharFormat(0xE0000007).dwEffects & CFE_BOLD) != 0; }
BOOL CAutoRichEditCtrl::SelectionIsItalic() { return (GetCharFormat(0xE0000007).dwEffects & CFE_ITALIC) != 0; }
BOOL CAutoRichEditCtrl::SelectionIsUnderlined() { return (GetCharFormat(0xE0000007).dwEffects & CFE_UNDERLINE) != 0; }

void CAutoRichEditCtrl::SetCharStyle(DWORD dwMask, DWORD dwEffect, int, int) {
  CHARFORMAT2 cf = GetCharFormat(dwMask);
  // A bit still set means that the whole selection agrees, so the effect is toggled: all bold
  // becomes plain. A half-bold selection first becomes all bold, and the next call clears it.
  if (cf.dwMask & dwMask)
    cf.dwEffects ^= dwEffect;  // uniform: toggle
  else
    cf.dwEffects |= dwEffect;
  // The read may have cleared the bit for a mixed selection; without setting it again the control
  // would ignore the change.
  cf.dwMask = dwMask;
  SetSelectionCharFormat(cf);
}

PARAFORMAT2 CAutoRichEditCtrl::GetParagraphFormat() {
  PARAFORMAT2 pf{};
  pf.cbSize = sizeof pf;
  pf.dwMask = PFM_ALIGNMENT | PFM_NUMBERING;
  GetParaFormat(pf);
  return pf;
}

void CAutoRichEditCtrl::SetAlignment(WORD wAlignment) {
  PARAFORMAT2 pf{};
  pf.cbSize = sizeof pf;
  pf.dwMask = PFM_ALIGNMENT;
  pf.wAlignment = wAlignment;
  SetParaFormat(pf);
}

void CAutoRichEditCtrl::SetParagraphBulleted() {
  PARAFORMAT2 pf = GetParagraphFormat();
  // Only if all selected paragraphs already carry bullets are they removed, together with the
  // indents.
  if ((pf.dwMask & PFM_NUMBERING) && pf.wNumbering == PFN_BULLET) {
    pf.wNumbering = 0;
    pf.dxOffset = 0;
    pf.dxStartIndent = 0;
    pf.dwMask = PFM_STARTINDENT | PFM_OFFSET | PFM_NUMBERING;
  } else {
    pf.wNumbering = PFN_BULLET;
    pf.dwMask = PFM_NUMBERING;
    // PFM_OFFSET joins the mask only when the offset read is 0; otherwise the offset is left out
    // of the change.
    if (pf.dxOffset == 0) {
      pf.dxOffset = 4;
      pf.dwMask |= PFM_OFFSET;
    }
  }
  SetParaFormat(pf);
}

void CAutoRichEditCtrl::SelectColor() {
  CColorDialog dlg;
  CHARFORMAT2 cf = GetCharFormat();
  cf.dwEffects &= ~CFE_AUTOCOLOR;
  cf.dwMask = CFM_COLOR;
  if (dlg.DoModal() == IDOK) cf.crTextColor = dlg.GetColor();
  SetSelectionCharFormat(cf);
}

void CAutoRichEditCtrl::SetSelectColor(COLORREF clr) {
  CHARFORMAT2 cf = GetCharFormat();
  // While the automatic colour effect is set the control ignores crTextColor, so it has to be
  // cleared along with setting the colour.
  cf.dwEffects &= ~CFE_AUTOCOLOR;
  cf.dwMask = CFM_COLOR;
  cf.crTextColor = clr;
  SetSelectionCharFormat(cf);
}

void CAutoRichEditCtrl::SetDefaultTextColor(COLORREF clr) {
  CHARFORMAT2 cf{};
  cf.cbSize = sizeof cf;
  // Starts from the control's default format rather than the selection's, and writes back to the
  // default.
  GetDefaultCharFormat(cf);
  cf.dwEffects &= ~CFE_AUTOCOLOR;
  cf.dwMask = CFM_COLOR;
  cf.crTextColor = clr;
  SetDefaultCharFormat(cf);
}

void CAutoRichEditCtrl::SetFontName(const CString& sFontName) {
  CHARFORMAT2 cf = GetCharFormat();
  cf.dwMask = CFM_FACE;
  // the whole field is rewritten: no remains of a longer face
  std::fill(std::begin(cf.szFaceName), std::end(cf.szFaceName), u'\0');
  // Copies at most LF_FACESIZE - 1 characters and always ends the name with a null; longer names
  // are cut.
  lstrcpynW(cf.szFaceName, sFontName.GetString(), LF_FACESIZE);
  SetSelectionCharFormat(cf);
}

void CAutoRichEditCtrl::SetFontSize(int nPointSize) {
  CHARFORMAT2 cf = GetCharFormat();
  cf.dwMask = CFM_SIZE;
  // Heights are in twentieths of a point: 12 points are stored as 240. GetSelectionFontSize
  // divides back and drops fractions, so 210 reads as 10.
  cf.yHeight = nPointSize * 20;
  SetSelectionCharFormat(cf);
}

CString CAutoRichEditCtrl::GetSelectionFontName() { return CString(GetCharFormat().szFaceName); }

long CAutoRichEditCtrl::GetSelectionFontSize() { return GetCharFormat().yHeight / 20; }

namespace {
int CALLBACK AddTrueType(const LOGFONTW* lf, const TEXTMETRICW*, DWORD type, LPARAM lParam) {
  if (type & TRUETYPE_FONTTYPE) reinterpret_cast<CStringArray*>(lParam)->Add(CString(lf->lfFaceName));
  // A non-zero result asks for the next font; 0 would end the enumeration.
  return 1;
}
}  // namespace

void CAutoRichEditCtrl::GetSystemFonts(CStringArray& saFontList) {
  CClientDC dc(this);
  LOGFONTW lf{};
  // DEFAULT_CHARSET with no face name asks for the fonts of every character set. Names are
  // appended to what the caller's list already holds.
  lf.lfCharSet = DEFAULT_CHARSET;
  ::EnumFontFamiliesExW(dc.GetSafeHdc(), &lf, AddTrueType, reinterpret_cast<LPARAM>(&saFontList), 0);
}

// The layer's control counts UTF-16 units, so positions need no correction for
// double-byte characters.
int CAutoRichEditCtrl::GetCharFormPos(CPoint point) {
  if (!::IsWindow(m_hWnd)) return -1;
  LRESULT r = SendMessage(EM_CHARFROMPOS, 0, MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y)));
  if (r < 0) return -1;
  return static_cast<int>(LOWORD(r));
}

void CAutoRichEditCtrl::GetPosFormChar(CPoint& point, int nIndex) {
  LRESULT r = SendMessage(EM_POSFROMCHAR, static_cast<WPARAM>(nIndex), 0);
  point.x = LOWORD(r);
  point.y = HIWORD(r);
}

void CAutoRichEditCtrl::SetRESel(int nStart, int nEnd) { SetSel(nStart, nEnd); }

BOOL CAutoRichEditCtrl::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // With a handler info pointer the framework is only asking who would handle the command, so
  // nothing may be executed then and the base class answers.
  if (nCode == CN_COMMAND && !pHandlerInfo) {
    switch (nID) {
      case ID_EDIT_COPY: SendMessage(WM_COPY); return TRUE;
      case ID_EDIT_CUT: SendMessage(WM_CUT); return TRUE;
      case ID_EDIT_PASTE:
        if (CanPaste()) SendMessage(WM_PASTE);
        // The command counts as handled even if nothing can be pasted, so it is not routed any
        // further.
        return TRUE;
      default: break;
    }
  }
  return CRichEditCtrl::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
