// The rich edit's document, layout and editing engine, shared by its source
// files; private to platform/ui.
#pragma once

#include <cctype>
#include <climits>
#include <cstring>
#include <cwctype>
#include <map>
#include <tuple>
#include <unordered_map>

#include "CodePage.h"
#include "Library.h"

#include "ControlsInternal.h"
#include "GdiInternal.h"
#include "ImageCodec.h"
#include "Menu.h"
#include "RichText.h"
#include "TextMotion.h"

namespace qtui::ctl::richedit {

using namespace qtui::rich;

// Gathers the whole state of one rich edit in RichData and declares the free functions that work
// on it, most of them taking the window and that state. Positions are indexes into the document's
// UTF-16 text. Layout turns the document into the list of lines while the dirty flag is set, and
// caret placing and hit testing then search that list. Fonts, widths, bitmaps and found URLs are
// caches beside the document, so a change to what they were computed from has to drop them or mark
// them stale.
constexpr UINT kDefaultLimit = 32767;
constexpr int kUndoLimit = 100;
constexpr int kStreamChunk = 4096;

// Lines follow each other without gaps: the end of one is the start of the next, and y grows along
// the list. LineOf and LineAtY depend on that order for their binary searches. For "ab", a mark
// and "cd" the ranges are [0, 3) and [3, 5).
struct VLine {
  int start = 0, end = 0;  // positions [start, end); the last line of a paragraph holds its mark
  int para = 0;
  // Document pixels, before scrolling; ScreenY turns y into a client coordinate. The baseline is
  // at y + ascent.
  int y = 0, height = 0, ascent = 0;
  int left = 0;  // indent of the line (document x)
  int x0 = 0;    // where its first character stands (document x)
  bool first = false;
};

// The removed part is a whole Document, so it carries its own format table, pictures and paragraph
// formats and does not depend on indexes into the live one.
struct UndoStep {
  int a = 0, insertedLen = 0;
  Document removed;
  int para = 0;
  std::vector<ParaFormat> paras;
  bool typing = false;
};

// The handle belongs to the fonts map of RichData; ClearFonts deletes it, so nobody else may.
struct FontInfo {
  HFONT font = nullptr;
  int ascent = 0, descent = 0;
};

struct RichData {
  Document doc;
  // Either end may be the greater one; SelMin and SelMax put them in order.
  int anchor = 0, caret = 0;
  // Stands in when no character can supply a format, as for the height of the line in an empty
  // document.
  CharFormat defaultCf;
  int insertFmt = -1;  // the format typing takes, set on an empty selection
  std::vector<UndoStep> undo, redo;
  int undoLimit = kUndoLimit;
  DWORD eventMask = 0;
  DWORD options = 0;
  bool autoUrl = false;
  bool bkSys = true;
  COLORREF bk = 0xFFFFFF;
  UINT limit = kDefaultLimit;
  bool modified = false;
  bool focus = false, mouseDown = false, hideSel = false;
  // The area of the text in client pixels. ComputeFormatRect derives it from the window unless
  // fmtSet says that it was given explicitly.
  RECT fmt{0, 0, 0, 0};
  bool fmtSet = false;
  int scrollX = 0, scrollY = 0;
  LONG targetWidth = 0;  // 0 wraps at the window, 1 never, else twips
  HFONT setFont = nullptr;
  int wantX = -1;
  CHARRANGE notified{-1, -1};
  // layout
  bool dirty = true;
  // Valid after Layout has run. Layout clears and refills it, so no reference to a line may be
  // kept across that call.
  std::vector<VLine> lines;
  int contentHeight = 0, contentWidth = 0, requested = -1;
  // Separate from the layout's flag, because LinkAt may need the URLs when no layout is due.
  bool urlsDirty = true;
  // Half-open ranges in ascending order without overlap, as FindUrls scans from left to right;
  // LinkAt's search needs this.
  std::vector<std::pair<int, int>> urls;
  HDC measure = nullptr;
  // The font now selected into the measuring DC. Code that selects another one there must restore
  // it or update this field, or SelectMeasure will skip a selection that is needed.
  HFONT measureFont = nullptr;
  // Cached fonts and widths are in pixels at this resolution, so they go stale when it changes.
  int dpi = 96;
  std::map<int, FontInfo> fonts;  // key: format index * 2 + link
  // The key packs format index, link bit and character; CharW builds it.
  std::unordered_map<uint64_t, int> widths;
  // A null bitmap is an entry too: it records that decoding failed.
  std::map<int, HBITMAP> bitmaps;  // picture index -> bitmap
  IRichEditOleCallback* ole = nullptr;
  int caretHeight = 0;
};

// There are 1440 twips to the inch and MulDiv rounds to the nearest pixel: 720 twips at 96 dpi
// give 48.
inline int Px(RichData* d, LONG twips) { return MulDiv(twips, d->dpi, 1440); }

inline DWORD StyleBits(HWND h) { return StyleOf(h); }
inline bool Multi(HWND h) { return (StyleBits(h) & ES_MULTILINE) != 0; }
inline bool ReadOnly(HWND h) { return (StyleBits(h) & ES_READONLY) != 0; }

inline int SelMin(RichData* d) { return std::min(d->anchor, d->caret); }
inline int SelMax(RichData* d) { return std::max(d->anchor, d->caret); }

void ClearFonts(RichData* d);
CharFormat FormatFromFont(RichData* d, HFONT font);
const FontInfo& FontOf(RichData* d, int fi, bool link);
void SelectMeasure(RichData* d, HFONT f);
int CharW(RichData* d, int i);
int TabStop(RichData* d, const ParaFormat& pf, int x);
bool UrlChar(char16_t c);
void FindUrls(RichData* d);
std::pair<int, int> LinkAt(RichData* d, int pos);
bool IsLinkAt(RichData* d, int pos);
HBITMAP PictureBitmap(RichData* d, int index);
SIZE PictureSize(RichData* d, const Picture& p);
int PictureWidth(RichData* d, const Picture& p);
int PictureHeight(RichData* d, const Picture& p);
void ComputeFormatRect(HWND h, RichData* d);
int WrapWidth(HWND h, RichData* d);
bool Wide(char16_t c);
std::u16string NumberText(RichData* d, int para);
int NumberWidth(RichData* d, int para, const std::u16string& text);
std::vector<int> LineXs(RichData* d, const VLine& l);
void MeasureLine(RichData* d, VLine& l, int lineEnd);
// Takes y as the top of the paragraph and leaves it at the top of the next one.
void LayoutParagraph(HWND h, RichData* d, int p, int& y);
void Layout(HWND h, RichData* d);
// Searches the lines as they are, without bringing the layout up to date first.
int LineOf(RichData* d, int pos);
int ScreenX(RichData* d, int x);
int ScreenY(RichData* d, int y);
POINT PosOf(HWND h, RichData* d, int pos);
int LineAtY(RichData* d, int y);
int LineLast(RichData* d, const VLine& l);
int PosInLine(HWND h, RichData* d, int line, int x);
int PosFromPoint(HWND h, RichData* d, POINT pt);
int VisibleHeight(RichData* d);
void Notify(HWND h, RichData* d, UINT code);
WORD SelType(RichData* d);
void NotifySelChange(HWND h, RichData* d);
// The user's or EM_REPLACESEL's change of the selection; false when nothing changed.
bool ReplaceSel(HWND h, RichData* d, Document frag, bool canUndo, bool typing, bool limit, UINT msg = 0,
                WPARAM wParam = 0, LPARAM lParam = 0);
void RequestResize(HWND h, RichData* d, bool always);
void UpdateScrollBars(HWND h, RichData* d);
int LineHeightAt(HWND h, RichData* d, int pos);
void PlaceCaret(HWND h, RichData* d);
void SetScroll(HWND h, RichData* d, int y, int x);
void ScrollToCaret(HWND h, RichData* d);
void Changed(HWND h, RichData* d);
void SetSel(HWND h, RichData* d, int anchor, int caret, bool scroll = true);
UndoStep Record(RichData* d, int a, int b, int insertedLen, bool typing);
void PushUndo(RichData* d, UndoStep u);
void Change(HWND h, RichData* d, int a, int b, const Document& frag, bool canUndo, bool typing,
            bool takeLastPara = false);
void AfterTextChange(HWND h, RichData* d);
bool Protected(HWND h, RichData* d, int a, int b, UINT msg, WPARAM wParam, LPARAM lParam);
int InsertFormat(RichData* d);
Document TextFragment(RichData* d, std::u16string_view text);
void SetAllText(HWND h, RichData* d, Document frag, bool keepUndo);
void UndoRedo(HWND h, RichData* d, bool redo);
void ApplyCharFormat(CharFormat& f, const CHARFORMAT2W& in, bool two);
void FillCharFormat(const CharFormat& f, CHARFORMAT2W& out, bool two);
DWORD SameMask(const CharFormat& f, const CharFormat& g, DWORD mask);
bool CharFormatSize(const void* p, bool* two);
CHARFORMAT2W ReadCharFormatArg(const void* p, bool two);
void WriteCharFormatArg(void* p, const CHARFORMAT2W& cf, bool two);
DWORD GetCharFormat(RichData* d, WPARAM which, void* p);
std::pair<int, int> WordAt(RichData* d, int p);
BOOL SetCharFormat(HWND h, RichData* d, WPARAM which, const void* p);
bool ParaFormatSize(const void* p, bool* two);
DWORD GetParaFormat(RichData* d, void* p);
BOOL SetParaFormat(HWND h, RichData* d, const void* p);
UINT StreamCodePage(WPARAM format);
Document FragmentOfBytes(RichData* d, const std::string& bytes, WPARAM format, bool* rtf);
void OfferPictures(HWND h, RichData* d, Document& frag, int at);
LRESULT StreamIn(HWND h, RichData* d, WPARAM format, EDITSTREAM* es);
std::string BytesOut(RichData* d, WPARAM format, int a, int b, bool whole);
LRESULT StreamOut(HWND h, RichData* d, WPARAM format, EDITSTREAM* es);
UINT RtfFormat();
void Copy(HWND h, RichData* d);
bool CanPaste(UINT format);
void Paste(HWND h, RichData* d, UINT format);
COLORREF TextColourOf(RichData* d, const CharFormat& f, bool link);
void PaintRich(HWND h, HDC dc, RichData* d);
void KeyDown(HWND h, RichData* d, UINT vk);
void Char(HWND h, RichData* d, char16_t c, LPARAM lParam);
bool IsMouse(UINT m);
bool IsKey(UINT m);
bool Filter(HWND h, RichData* d, UINT& msg, WPARAM& wParam, LPARAM& lParam);
bool LinkNotify(HWND h, RichData* d, UINT msg, WPARAM wParam, LPARAM lParam, POINT pt);
void ContextMenu(HWND h, RichData* d, LPARAM lParam);
void Scroll(HWND h, RichData* d, int code, int thumb);
int FirstVisibleLine(HWND h, RichData* d);
void LineScroll(HWND h, RichData* d, int lines);
LONG Find(RichData* d, DWORD flags, CHARRANGE chrg, LPCWSTR what, CHARRANGE* found);
void SetTextFrom(HWND h, RichData* d, const std::u16string& s, bool selection, bool keepUndo);

}  // namespace qtui::ctl::richedit
