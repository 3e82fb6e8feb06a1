// A windowless rich-text label: characters with their own fonts, grouped into
// aligned paragraphs, laid out into wrapped rows and drawn onto any DC with
// scaling, scrolling and a selection. Each class is serialisable (schema 1,
// versionable).
#pragma once

#include "AfxWin.h"

enum GrapText_MkMode { GrapText_MkLeft = 1, GrapText_MkRight = 2, GrapText_MkCenter = 3 };

class CGraphTextFont : public CObject {
  DECLARE_SERIAL(CGraphTextFont)
 public:
  CGraphTextFont();
  void Serialize(CArchive& ar) override;

  virtual int Compare(CGraphTextFont* pOther);
  virtual void CopyFrom(CGraphTextFont* pOther);
  virtual void CopyTo(CGraphTextFont* pOther);

  LOGFONTW* GetLogFont() { return &m_lf; }
  void SetFontColor(COLORREF clr) { m_clr = clr; }
  COLORREF GetFontColor() const { return m_clr; }
  void SetCharNum(int n) { m_nCharNum = n; }
  int GetCharNum() const { return m_nCharNum; }

  // Points to a LOGFONT height and back, at the screen's vertical resolution.
  static int GetFontlfHeight(int nPoints);
  static int GetFontptHeight(int nHeight);

 protected:
  LOGFONTW m_lf;
  COLORREF m_clr = 0;
  int m_nCharNum = 0;
};

class CGraphTextChar : public CObject {
  DECLARE_SERIAL(CGraphTextChar)
 public:
  CGraphTextChar() = default;
  void Serialize(CArchive& ar) override;

  // The text's extent in the selected font; "\n" and "\r" measure as "a".
  virtual CSize GetTextExtent(CDC* pDC);
  // 1 for null or when every field and the text are equal.
  virtual int Compare(CGraphTextChar* pOther);
  virtual void CopyFrom(CGraphTextChar* pOther);
  virtual void CopyTo(CGraphTextChar* pOther);
  virtual void DrawScale(CDC* pDC, int x, int y, float sx, float sy, int nSelected);
  // Mode 3: the element extends leftwards from its x; otherwise rightwards.
  virtual BOOL IsMouseInRect(CPoint point, CPoint origin, float sx, float sy, int nMode);
  virtual BOOL IsShow(CRect rcVisible, CPoint origin, float sx, float sy, int nMode);
  virtual CRect GetNormalRect(CPoint origin, float sx, float sy, int nMode);
  virtual CRect GetScaleRect(float sx, float sy, int nMode);
  virtual CRect GetTureRect(int nMode);
  virtual int GetWidth() { return m_nWidth; }
  virtual int GetHeight() { return m_nHeight; }
  virtual int FontHeight() { return m_nFontHeight; }
  virtual int GetFontIndex() { return m_nFontIndex; }

  int GetCaretId() const { return m_nCaretId; }
  void SetCaretId(int n) { m_nCaretId = n; }
  int GetCharX() const { return m_nCharX; }
  void SetCharX(int n) { m_nCharX = n; }
  int GetCharY() const { return m_nCharY; }
  void SetCharY(int n) { m_nCharY = n; }
  void SetWidth(int n) { m_nWidth = n; }
  void SetHeight(int n) { m_nHeight = n; }
  int GetCharShowY() const { return m_nShowY; }
  void SetCharShowY(int n) { m_nShowY = n; }
  int GetCharShowX() const { return m_nShowX; }
  void SetCharShowX(int n) { m_nShowX = n; }
  int GetCharLine() const { return m_nLine; }
  void SetCharLine(int n) { m_nLine = n; }
  int GetCharList() const { return m_nList; }
  void SetCharList(int n) { m_nList = n; }
  void SetFontIndex(int n) { m_nFontIndex = n; }
  void SetFontHeight(int n) { m_nFontHeight = n; }
  int GetFontWidth() const { return m_nFontWidth; }
  void SetFontWidth(int n) { m_nFontWidth = n; }
  int GetBaseLineHeight() const { return m_nBaseLine; }
  void SetBaseLineHeight(int n) { m_nBaseLine = n; }
  const CString& GetStrText() const { return m_strText; }
  void SetStrText(const CString& s) { m_strText = s; }

  // A paragraph mark ("\n") or a carriage return, measured alike.
  BOOL IsEnterFlag() const { return m_strText == u"\n" || m_strText == u"\r"; }

 protected:
  int m_nCaretId = 0;
  int m_nCharX = 0;
  int m_nCharY = 0;
  int m_nWidth = 0;
  int m_nHeight = 0;
  int m_nShowY = 0;
  int m_nShowX = 0;
  int m_nLine = 0;
  int m_nList = 0;
  int m_nFontIndex = 0;
  int m_nFontHeight = 0;
  int m_nFontWidth = 0;
  int m_nBaseLine = 0;
  CString m_strText;
};

// A horizontal rule that ends a paragraph.
class CGraphTextCharLineFlag : public CGraphTextChar {
  DECLARE_SERIAL(CGraphTextCharLineFlag)
 public:
  CGraphTextCharLineFlag();
  CGraphTextCharLineFlag& operator=(const CGraphTextCharLineFlag& other);
  void Serialize(CArchive& ar) override;
  void DrawScale(CDC* pDC, int x, int y, float sx, float sy, int nSelected) override;
  // A 100-pixel rule from the element's place.
  virtual void DrawScale(CDC* pDC, int x, int y, int, int, float sx, float sy, int);

  // 0: 3 px below the show y; 1: half the height; 2: the height less 3 px.
  void SetDrawModel(int n) { m_nDrawModel = n; }
  int GetDrawModel() const { return m_nDrawModel; }
  // The device x where the rule ends.
  void SetLineW(int n) { m_nLineW = n; }
  int GetLineW() const { return m_nLineW; }

 protected:
  int m_nDrawModel = 0;
  int m_nLineW = 100;
};

// One paragraph; owns its elements, kept in caret order.
class CGraphTextLine : public CObject {
  DECLARE_SERIAL(CGraphTextLine)
 public:
  CGraphTextLine();
  // A paragraph for a mark inserted past the end of the text, at caret + 1.
  CGraphTextLine(long nCaret, CGraphTextChar* pMark);
  ~CGraphTextLine() override;
  CGraphTextLine(const CGraphTextLine&) = delete;
  CGraphTextLine& operator=(const CGraphTextLine&) = delete;
  void Serialize(CArchive& ar) override;

  virtual void DrawScale(CDC* pDC, int, int, int, int, float, float, int);
  // Inserts before the element holding the caret id; FALSE (not taken) when
  // no element holds it.
  virtual BOOL InsterChar(int nCaret, CGraphTextChar* pChar);
  virtual void MoveId(int nCaret, int nDelta);
  // 2: the paragraph's only caret id was deleted; 1: its last; else 0.
  virtual int DeleteChar(int nCaret);
  // Every field but the elements.
  virtual void CopyFrom(CGraphTextLine* pOther);

  BOOL IsShow(CRect rcVisible, CPoint origin, float sx, float sy, int nMode);

  CObList* GetCharList() { return &m_charList; }
  GrapText_MkMode GetMakeUpType() const { return m_eMakeUp; }
  void SetMakeUpType(GrapText_MkMode e) { m_eMakeUp = e; }
  int GetLineSpace() const { return m_nLineSpace; }
  void SetLineSpace(int n) { m_nLineSpace = n; }
  int GetListSpace() const { return m_nListSpace; }
  void SetListSpace(int n) { m_nListSpace = n; }
  int GetBeiginId() const { return m_nBeginId; }
  void SetBeiginId(int n) { m_nBeginId = n; }
  int GetEndId() const { return m_nEndId; }
  void SetEndId(int n) { m_nEndId = n; }
  int GetbTitle() const { return m_bTitle; }
  void SetbTitle(int n) { m_bTitle = n; }
  const CString& GetCaption() const { return m_strCaption; }
  void SetCaption(const CString& s) { m_strCaption = s; }
  int GetBeginLine() const { return m_nBeginLine; }
  void SetBeginLine(int n) { m_nBeginLine = n; }
  int GetEndLine() const { return m_nEndLine; }
  void SetEndLine(int n) { m_nEndLine = n; }
  CPoint GetLeftTop() const { return m_ptLeftTop; }
  void SetLeftTop(CPoint pt) { m_ptLeftTop = pt; }
  CPoint GetRightBottom() const { return m_ptRightBottom; }
  void SetRightBottom(CPoint pt) { m_ptRightBottom = pt; }
  CRect GetTextLineRect() const { return CRect(m_ptLeftTop, m_ptRightBottom); }

  // Changed since its last layout (not stored).
  BOOL m_bChanged = TRUE;

 protected:
  void DeleteChars();

  CObList m_charList;
  GrapText_MkMode m_eMakeUp = GrapText_MkLeft;
  int m_nLineSpace = 2;
  int m_nListSpace = 0;
  int m_nBeginId = 0;
  int m_nEndId = 0;
  int m_bTitle = 0;
  CString m_strCaption;
  int m_nBeginLine = 0;
  int m_nEndLine = 0;
  CPoint m_ptLeftTop{0, 0};
  CPoint m_ptRightBottom{0, 0};
};

class CNewTextLable : public CObject {
  DECLARE_SERIAL(CNewTextLable)
 public:
  CNewTextLable();
  ~CNewTextLable() override;
  CNewTextLable(const CNewTextLable&) = delete;
  CNewTextLable& operator=(const CNewTextLable&) = delete;
  // Stores nothing.
  void Serialize(CArchive& ar) override;

  void InitStatus(const CRect& rect, const CPoint& ptLeftTop, const CPoint& ptRightBottom);
  // A null font is the default font.
  void SetNewsText(const CString& strText, long nCaret, CGraphTextFont* pFont, GrapText_MkMode eMode);
  void AddLineFlag(long nCaret, CGraphTextFont* pFont, int nDrawModel);
  void MakeUpText();
  CPoint GetTextMaxSize();
  void Draw(CDC* pDC, CRect rect, CPoint ptScroll, int nSelFirst, int nSelEnd, float sx, float sy, int nReserved);
  CPoint GetTextScrollPos() const { return m_ptScroll; }
  void SetTextScrollPos(CPoint pt) { m_ptScroll = pt; }

  CObList* GetGraphTextLineList() { return &m_lineList; }
  CObArray* GetGraphTextFont() { return &m_fontArray; }

  // 1-based position of an equal font, appended when new.
  int GetFontIndex(CGraphTextFont* pFont);
  int IsNewFont(CGraphTextFont* pFont);
  void GetPfsFont(int nIndex, CGraphTextFont* pOut);
  // The paragraph whose caret range holds the caret, or nullptr.
  CGraphTextLine* GetGraphTextLine(int nCaret, POSITION* pPos = nullptr);
  void MakeUpTextPositon(CDC* pDC, POSITION pos);

  // Closing marks may stand beyond the right edge; opening marks do not end a row.
  static BOOL IsTureFuhao(const CString& s);
  static BOOL CheckFrontToken(const CString& s);
  // Wide (double-byte in the ANSI code page): a break opportunity on both sides.
  static BOOL IsChinese(const CString& s);

 protected:
  void InsterChar(int nCaret, CGraphTextChar* pChar, BOOL bMarkFont);
  void InsterOneChar(int nCaret, CGraphTextChar* pChar) { InsterChar(nCaret, pChar, TRUE); }
  void AddEnterFlag(CGraphTextChar* pChar);
  void InsterTextLine(CGraphTextLine* pOld, CGraphTextLine* pNew, int nCaret);
  void MakeUpText(CDC* pDC, int nCaret, int nForce);
  void MakeUpTextHorFromLeft(CDC* pDC, int nCaret, int nForce);
  void MakeUpPageHorFromeLeft(CDC* pDC, int nCaret, CGraphTextLine* pLine, CPoint& pen);
  int CheckPositionHorFromeLeft(const CRect& rcCell, const CRect& rcNext, CPoint& pen, const CString& text, int w,
                                int c, BOOL bForced);
  void MakeUpPageHorFromeLeftTextLineRight(CGraphTextLine* pLine, POSITION first, POSITION last);
  void MakeUpPageHorFromeLeftTextLineCenter(CGraphTextLine* pLine, POSITION first, POSITION last);
  void DrawScaleHorFromLeft(CDC* pDC, CGraphTextLine* pLine, CPoint origin, CPoint scroll, int nSelFirst,
                            int nSelEnd, float sx, float sy);
  // The right edge R and the usable width W.
  int RightEdge() const { return m_rect.right - m_ptRightBottom.x - m_rect.left; }
  int UsableWidth() const { return RightEdge() - m_ptLeftTop.x; }

  CObList m_lineList;
  CObArray m_fontArray;
  CRect m_rect{0, 0, 100, 100};
  CPoint m_ptLeftTop{10, 10};
  CPoint m_ptRightBottom{10, 10};
  CPoint m_ptScroll{0, 0};
  int m_nCurLine = 0;
  int m_nCurList = 0;
  CPoint m_ptRowStart{0, 0};
};
