// Character and paragraph formats, streams in and out (text and RTF) and the clipboard of the rich edit.
#include "RichEditInternal.h"

#include "ControlCommon.h"

namespace qtui::ctl::richedit {

// ---- formats --------------------------------------------------------------------------------------------------------

void ApplyCharFormat(CharFormat& f, const CHARFORMAT2W& in, bool two) {
  DWORD m = in.dwMask, e = in.dwEffects;
  // Copies the effect bits from the input only where the mask names them; other effects of f stay
  // as they were.
  auto bit = [&](DWORD mask, DWORD eff) {
    if (m & mask) f.effects = (f.effects & ~eff) | (e & eff);
  };
  if (m & CFM_BOLD) {
    bit(CFM_BOLD, CFE_BOLD);
    // Bold is held both as an effect and as a weight, and the two are set together so that they
    // agree.
    f.weight = (e & CFE_BOLD) ? FW_BOLD : FW_NORMAL;
  }
  bit(CFM_ITALIC, CFE_ITALIC);
  bit(CFM_UNDERLINE, CFE_UNDERLINE);
  bit(CFM_STRIKEOUT, CFE_STRIKEOUT);
  bit(CFM_PROTECTED, CFE_PROTECTED);
  bit(CFM_LINK, CFE_LINK);
  bit(CFM_HIDDEN, CFE_HIDDEN);
  if (m & CFM_COLOR) {
    f.effects = (f.effects & ~static_cast<DWORD>(CFE_AUTOCOLOR)) | (e & CFE_AUTOCOLOR);
    // Only the three colour bytes are kept. The automatic colour flag travels under the same mask
    // bit, so setting a colour also decides whether it is used.
    f.color = in.crTextColor & 0xFFFFFF;
  }
  // Heights are in twentieths of a point, so the least size is one point.
  if (m & CFM_SIZE) f.height = std::clamp<LONG>(in.yHeight, 20, yHeightCharPtsMost * 20);
  if (m & CFM_OFFSET) f.offset = std::clamp<LONG>(in.yOffset, -31680, 31680);
  if (m & CFM_CHARSET) f.charset = in.bCharSet;
  if (m & CFM_FACE) {
    // Stops at 31 characters, so a face name without a terminator isn't read past its array.
    size_t n = 0;
    while (n < LF_FACESIZE - 1 && in.szFaceName[n]) ++n;
    f.face.assign(reinterpret_cast<const char16_t*>(in.szFaceName), n);
    f.pitchFamily = in.bPitchAndFamily;
  }
  // The fields below exist only in the larger struct; for the smaller one they would be zeros, not
  // the caller's values.
  if (!two) return;
  // Subscript and superscript are replaced as a pair, so setting one clears the other.
  bit(CFM_SUBSCRIPT, CFE_SUBSCRIPT | CFE_SUPERSCRIPT);
  if (m & CFM_WEIGHT) {
    f.weight = static_cast<WORD>(std::clamp<int>(in.wWeight, 0, 1000));
    // Comes after the bold step, so an explicit weight wins: bold with weight 400 ends as 400 and
    // not bold. From 600 up the bold effect is set.
    f.effects = f.weight >= 600 ? (f.effects | CFE_BOLD) : (f.effects & ~static_cast<DWORD>(CFE_BOLD));
  }
  if (m & CFM_BACKCOLOR) {
    f.effects = (f.effects & ~static_cast<DWORD>(CFE_AUTOBACKCOLOR)) | (e & CFE_AUTOBACKCOLOR);
    f.back = in.crBackColor & 0xFFFFFF;
  }
  if (m & CFM_UNDERLINETYPE) f.underlineType = in.bUnderlineType;
}

void FillCharFormat(const CharFormat& f, CHARFORMAT2W& out, bool two) {
  out.dwEffects = f.effects & ~static_cast<DWORD>(CFE_BOLD);
  // Either sign of boldness is enough, so a weight of 700 is reported as bold even without the
  // effect bit.
  if (f.weight >= 600 || (f.effects & CFE_BOLD)) out.dwEffects |= CFE_BOLD;
  // Removes effects that the smaller struct can't express, such as hidden.
  if (!two) out.dwEffects &= CFM_EFFECTS;
  out.yHeight = f.height;
  out.yOffset = f.offset;
  out.crTextColor = f.color;
  out.bCharSet = f.charset;
  out.bPitchAndFamily = f.pitchFamily;
  std::memset(out.szFaceName, 0, sizeof out.szFaceName);
  size_t n = std::min<size_t>(f.face.size(), LF_FACESIZE - 1);
  std::copy_n(f.face.data(), n, reinterpret_cast<char16_t*>(out.szFaceName));
  if (!two) return;
  out.wWeight = f.weight;
  out.crBackColor = f.back;
  // The stored type may outlive the underline effect, so it is reported only while the text is
  // underlined.
  out.bUnderlineType = (f.effects & CFE_UNDERLINE) ? f.underlineType : CFU_UNDERLINENONE;
}

// Clears the mask bits of the fields where g differs from f.
DWORD SameMask(const CharFormat& f, const CharFormat& g, DWORD mask) {
  // A difference in the effect e takes its bit m out of the mask. Bits are only ever cleared, so
  // GetCharFormat can pass one mask through a whole series of formats.
  auto eff = [&](DWORD m, DWORD e) {
    if ((f.effects & e) != (g.effects & e)) mask &= ~m;
  };
  // Compares boldness as FillCharFormat reports it, so weights 600 and 700 agree here and differ
  // only in CFM_WEIGHT below.
  if ((f.weight >= 600 || (f.effects & CFE_BOLD)) != (g.weight >= 600 || (g.effects & CFE_BOLD)))
    mask &= ~static_cast<DWORD>(CFM_BOLD);
  eff(CFM_ITALIC, CFE_ITALIC);
  eff(CFM_UNDERLINE, CFE_UNDERLINE);
  eff(CFM_STRIKEOUT, CFE_STRIKEOUT);
  eff(CFM_PROTECTED, CFE_PROTECTED);
  eff(CFM_LINK, CFE_LINK);
  eff(CFM_HIDDEN, CFE_HIDDEN);
  eff(CFM_SUBSCRIPT, CFE_SUBSCRIPT | CFE_SUPERSCRIPT);
  if (f.color != g.color || (f.effects & CFE_AUTOCOLOR) != (g.effects & CFE_AUTOCOLOR))
    mask &= ~static_cast<DWORD>(CFM_COLOR);
  if (f.back != g.back || (f.effects & CFE_AUTOBACKCOLOR) != (g.effects & CFE_AUTOBACKCOLOR))
    mask &= ~static_cast<DWORD>(CFM_BACKCOLOR);
  if (f.height != g.height) mask &= ~static_cast<DWORD>(CFM_SIZE);
  if (f.offset != g.offset) mask &= ~static_cast<DWORD>(CFM_OFFSET);
  if (f.charset != g.charset) mask &= ~static_cast<DWORD>(CFM_CHARSET);
  if (f.face != g.face) mask &= ~static_cast<DWORD>(CFM_FACE);
  if (f.weight != g.weight) mask &= ~static_cast<DWORD>(CFM_WEIGHT);
  if (f.underlineType != g.underlineType) mask &= ~static_cast<DWORD>(CFM_UNDERLINETYPE);
  return mask;
}

bool CharFormatSize(const void* p, bool* two) {
  if (!p) return false;
  // The size is the first field of both structs and must match one of them exactly; otherwise the
  // message fails and nothing more is read or written.
  UINT cb = *static_cast<const UINT*>(p);
  if (cb == sizeof(CHARFORMAT2W))
    *two = true;
  else if (cb == sizeof(CHARFORMATW))
    *two = false;
  else
    return false;
  return true;
}

CHARFORMAT2W ReadCharFormatArg(const void* p, bool two) {
  // Starts from zeros and copies only the bytes the caller has, so the smaller struct can be
  // handled as the larger one.
  CHARFORMAT2W cf{};
  std::memcpy(&cf, p, two ? sizeof(CHARFORMAT2W) : sizeof(CHARFORMATW));
  return cf;
}

void WriteCharFormatArg(void* p, const CHARFORMAT2W& cf, bool two) {
  // The size is saved and written back, so the caller's cbSize survives whatever cf holds there.
  UINT cb = *static_cast<const UINT*>(p);
  std::memcpy(p, &cf, two ? sizeof(CHARFORMAT2W) : sizeof(CHARFORMATW));
  *static_cast<UINT*>(p) = cb;
}

DWORD GetCharFormat(RichData* d, WPARAM which, void* p) {
  bool two;
  if (!CharFormatSize(p, &two)) return 0;
  DWORD all = two ? CFM_ALL2 : CFM_ALL;
  CHARFORMAT2W out = ReadCharFormatArg(p, two);
  int a = SelMin(d), b = SelMax(d);
  DWORD mask = all;
  if (which == SCF_DEFAULT) {
    FillCharFormat(d->defaultCf, out, two);
  } else if (a == b) {
    // With no selection the answer is the format the next typed character would get, including a
    // pending one.
    FillCharFormat(d->doc.Format(InsertFormat(d)), out, two);
  } else {
    // The values come from the first selected character. The mask starts full and loses the fields
    // that vary, so a caller should trust only the fields it names.
    const CharFormat& f0 = d->doc.FormatAt(a);
    FillCharFormat(f0, out, two);
    int last = -1;
    for (int i = a; i < b; ++i) {
      int fi = d->doc.FormatIndexAt(i);
      // Neighbours with the same format index need no new comparison, so a long uniform run costs
      // one.
      if (fi == last) continue;
      last = fi;
      mask = SameMask(f0, d->doc.Format(fi), mask);
    }
  }
  out.dwMask = mask;
  WriteCharFormatArg(p, out, two);
  return mask;
}

// Widens from p both ways until a blank or the end of the text. In "ab cd" position 4 gives 3 to 5
// and position 2 gives 0 to 2; between two blanks the range stays empty.
std::pair<int, int> WordAt(RichData* d, int p) {
  const auto& t = d->doc.Text();
  int n = d->doc.Length(), a = p, b = p;
  while (a > 0 && !IsBlank(t[static_cast<size_t>(a - 1)])) --a;
  while (b < n && !IsBlank(t[static_cast<size_t>(b)])) ++b;
  return {a, b};
}

BOOL SetCharFormat(HWND h, RichData* d, WPARAM which, const void* p) {
  bool two;
  if (!CharFormatSize(p, &two)) return FALSE;
  CHARFORMAT2W in = ReadCharFormatArg(p, two);
  auto apply = [&](CharFormat f) {
    ApplyCharFormat(f, in, two);
    return f;
  };
  int n = d->doc.Length();
  int a = 0, b = 0;
  if (which & SCF_ALL) {
    a = 0;
    b = n;
    // Formatting everything also changes the default, so text added to an emptied document follows
    // it.
    d->defaultCf = apply(d->defaultCf);
  } else if (which & (SCF_SELECTION | SCF_WORD)) {
    a = SelMin(d);
    b = SelMax(d);
    if (a == b && (which & SCF_WORD)) std::tie(a, b) = WordAt(d, a);
    if (a == b) {
      // With nothing to format, the result is kept for the next insertion. SetSel drops it when
      // the caret moves.
      d->insertFmt = d->doc.Intern(apply(d->doc.Format(InsertFormat(d))));
      return TRUE;
    }
  } else {
    // the default format, and the text that has it
    CharFormat old = d->defaultCf;
    d->defaultCf = apply(old);
    PushUndo(d, Record(d, 0, n, n, false));
    CharFormat nf = d->defaultCf;
    d->doc.ChangeFormat(0, n, [&](const CharFormat& f) {
      if (f.picture >= 0) return f;
      CharFormat g = f;
      // Links are ignored in the comparison, so linked text that otherwise has the old default
      // follows the change too; its link bit is put back afterwards.
      g.effects &= ~static_cast<DWORD>(CFE_LINK);
      if (g != old) return f;
      CharFormat r = nf;
      r.effects |= f.effects & CFE_LINK;
      return r;
    });
    ClearFonts(d);
    Changed(h, d);
    return TRUE;
  }
  if (a < b) {
    // A format change is recorded as a replacement by text of equal length. For 3 to 8 the step
    // holds five old characters and inserted length 5, so undo swaps them in with their old
    // formats.
    PushUndo(d, Record(d, a, b, b - a, false));
    d->doc.ChangeFormat(a, b, [&](const CharFormat& f) {
      CharFormat g = apply(f);
      g.picture = f.picture;
      return g;
    });
    d->modified = true;
  }
  d->insertFmt = -1;
  Changed(h, d);
  RequestResize(h, d, false);
  PlaceCaret(h, d);
  return TRUE;
}

bool ParaFormatSize(const void* p, bool* two) {
  if (!p) return false;
  UINT cb = *static_cast<const UINT*>(p);
  if (cb == sizeof(PARAFORMAT2))
    *two = true;
  else if (cb == sizeof(PARAFORMAT))
    *two = false;
  else
    return false;
  return true;
}

DWORD GetParaFormat(RichData* d, void* p) {
  bool two;
  if (!ParaFormatSize(p, &two)) return 0;
  PARAFORMAT2 out{};
  std::memcpy(&out, p, two ? sizeof(PARAFORMAT2) : sizeof(PARAFORMAT));
  int pa = d->doc.ParagraphOf(SelMin(d)), pb = d->doc.ParagraphOf(SelMax(d));
  // A selection that ends right at the start of a paragraph doesn't include it. With paragraphs at
  // 0 and 6, selecting 0 to 6 means the first alone. SetParaFormat uses the same rule, so both
  // work on the same paragraphs.
  if (SelMax(d) > SelMin(d) && SelMax(d) == d->doc.ParagraphStart(pb) && pb > pa) --pb;
  const ParaFormat& f = d->doc.Para(pa);
  DWORD mask = two ? PFM_ALL2 : PFM_ALL;
  for (int q = pa + 1; q <= pb; ++q) {
    const ParaFormat& g = d->doc.Para(q);
    if (g.numbering != f.numbering) mask &= ~static_cast<DWORD>(PFM_NUMBERING);
    // The start indent can be set absolutely or relatively, so both bits go when it varies.
    if (g.startIndent != f.startIndent) mask &= ~static_cast<DWORD>(PFM_STARTINDENT | PFM_OFFSETINDENT);
    if (g.rightIndent != f.rightIndent) mask &= ~static_cast<DWORD>(PFM_RIGHTINDENT);
    if (g.offset != f.offset) mask &= ~static_cast<DWORD>(PFM_OFFSET);
    if (g.alignment != f.alignment) mask &= ~static_cast<DWORD>(PFM_ALIGNMENT);
    if (g.tabs != f.tabs) mask &= ~static_cast<DWORD>(PFM_TABSTOPS);
    if (g.spaceBefore != f.spaceBefore) mask &= ~static_cast<DWORD>(PFM_SPACEBEFORE);
    if (g.spaceAfter != f.spaceAfter) mask &= ~static_cast<DWORD>(PFM_SPACEAFTER);
    if (g.lineSpacing != f.lineSpacing || g.lineSpacingRule != f.lineSpacingRule)
      mask &= ~static_cast<DWORD>(PFM_LINESPACING);
    if (g.numberingStart != f.numberingStart) mask &= ~static_cast<DWORD>(PFM_NUMBERINGSTART);
    if (g.numberingStyle != f.numberingStyle) mask &= ~static_cast<DWORD>(PFM_NUMBERINGSTYLE);
    if (g.numberingTab != f.numberingTab) mask &= ~static_cast<DWORD>(PFM_NUMBERINGTAB);
  }
  // The fields that follow describe the first paragraph; the mask tells which of them hold for the
  // whole selection.
  out.dwMask = mask;
  out.wNumbering = f.numbering;
  out.dxStartIndent = f.startIndent;
  out.dxRightIndent = f.rightIndent;
  out.dxOffset = f.offset;
  out.wAlignment = f.alignment;
  // The caller's array has MAX_TAB_STOPS places, so further tabs are not reported.
  out.cTabCount = static_cast<SHORT>(std::min<size_t>(f.tabs.size(), MAX_TAB_STOPS));
  std::memset(out.rgxTabs, 0, sizeof out.rgxTabs);
  for (int k = 0; k < out.cTabCount; ++k) out.rgxTabs[k] = f.tabs[static_cast<size_t>(k)];
  if (two) {
    out.dySpaceBefore = f.spaceBefore;
    out.dySpaceAfter = f.spaceAfter;
    out.dyLineSpacing = f.lineSpacing;
    out.bLineSpacingRule = f.lineSpacingRule;
    out.wNumberingStart = f.numberingStart;
    out.wNumberingStyle = f.numberingStyle;
    out.wNumberingTab = f.numberingTab;
  }
  UINT cb = *static_cast<const UINT*>(p);
  std::memcpy(p, &out, two ? sizeof(PARAFORMAT2) : sizeof(PARAFORMAT));
  *static_cast<UINT*>(p) = cb;
  return mask;
}

BOOL SetParaFormat(HWND h, RichData* d, const void* p) {
  bool two;
  if (!ParaFormatSize(p, &two)) return FALSE;
  PARAFORMAT2 in{};
  std::memcpy(&in, p, two ? sizeof(PARAFORMAT2) : sizeof(PARAFORMAT));
  DWORD m = in.dwMask;
  // Ignores bits for fields the smaller struct lacks, which would otherwise be set from the zeros
  // above.
  if (!two) m &= PFM_ALL;
  // Bad values are refused before the undo step is pushed, so a failed call leaves the history as
  // it was.
  if ((m & PFM_ALIGNMENT) && (in.wAlignment < PFA_LEFT || in.wAlignment > PFA_JUSTIFY)) return FALSE;
  if ((m & PFM_NUMBERING) && in.wNumbering > PFN_UCROMAN) return FALSE;
  int pa = d->doc.ParagraphOf(SelMin(d)), pb = d->doc.ParagraphOf(SelMax(d));
  if (SelMax(d) > SelMin(d) && SelMax(d) == d->doc.ParagraphStart(pb) && pb > pa) --pb;
  int a = d->doc.ParagraphStart(pa), b = d->doc.ParagraphEnd(pb);
  PushUndo(d, Record(d, a, b, b - a, false));
  auto clampT = [](LONG v) { return std::clamp<LONG>(v, -31680, 31680); };
  for (int q = pa; q <= pb; ++q) {
    ParaFormat f = d->doc.Para(q);
    if (m & PFM_NUMBERING) f.numbering = in.wNumbering;
    // The absolute indent wins if both bits are set. The relative one adds to each paragraph's own
    // value: 720 with -200 becomes 520, so paragraphs keep their differences.
    if (m & PFM_STARTINDENT)
      f.startIndent = clampT(in.dxStartIndent);
    else if (m & PFM_OFFSETINDENT)
      f.startIndent = clampT(f.startIndent + in.dxStartIndent);
    if (m & PFM_RIGHTINDENT) f.rightIndent = clampT(in.dxRightIndent);
    if (m & PFM_OFFSET) f.offset = clampT(in.dxOffset);
    if (m & PFM_ALIGNMENT) f.alignment = in.wAlignment;
    if (m & PFM_TABSTOPS) {
      f.tabs.clear();
      int count = std::clamp<int>(in.cTabCount, 0, MAX_TAB_STOPS);
      // The low 24 bits hold the tab's position; the flags above them are dropped.
      for (int k = 0; k < count; ++k) f.tabs.push_back(std::clamp<LONG>(in.rgxTabs[k] & 0xFFFFFF, 0, 31680));
    }
    if (m & PFM_SPACEBEFORE) f.spaceBefore = std::clamp<LONG>(in.dySpaceBefore, 0, 31680);
    if (m & PFM_SPACEAFTER) f.spaceAfter = std::clamp<LONG>(in.dySpaceAfter, 0, 31680);
    if (m & PFM_LINESPACING) {
      f.lineSpacing = clampT(in.dyLineSpacing);
      f.lineSpacingRule = in.bLineSpacingRule;
    }
    if (m & PFM_NUMBERINGSTART) f.numberingStart = in.wNumberingStart;
    if (m & PFM_NUMBERINGSTYLE) f.numberingStyle = in.wNumberingStyle;
    if (m & PFM_NUMBERINGTAB) f.numberingTab = in.wNumberingTab;
    d->doc.SetPara(q, f);
  }
  d->modified = true;
  Changed(h, d);
  RequestResize(h, d, false);
  PlaceCaret(h, d);
  return TRUE;
}

// ---- streams ----------------------------------------------------------------------------------------------------

UINT StreamCodePage(WPARAM format) {
  // The code page sits in the high word of the format. A zero there, or no SF_USECODEPAGE, means
  // the system's ANSI code page.
  if (format & SF_USECODEPAGE) return HIWORD(format) ? HIWORD(format) : GetACP();
  return GetACP();
}

Document FragmentOfBytes(RichData* d, const std::string& bytes, WPARAM format, bool* rtf) {
  // Removes the flag bits to leave the plain kind, so SF_RTF combined with SF_UNICODE is still
  // seen as SF_RTF. BytesOut does the same.
  UINT kind = format & 0xFF & ~static_cast<UINT>(SF_UNICODE | SF_USECODEPAGE);
  *rtf = false;
  // Bytes announced as RTF that don't look like it fall through and are read as text; rtf tells
  // the caller which way was taken.
  if ((kind == SF_RTF || kind == SF_RTFNOOBJS) && LooksLikeRtf(bytes)) {
    Document frag;
    ReadRtf(bytes, frag, d->defaultCf, GetACP());
    if (kind == SF_RTFNOOBJS) {
      // pictures are left out
      for (int i = frag.Length() - 1; i >= 0; --i)
        if (frag.Text()[static_cast<size_t>(i)] == kObjectChar) frag.Replace(i, i + 1, Document());
    }
    *rtf = true;
    return frag;
  }
  std::u16string text;
  if (format & SF_UNICODE) {
    // Two bytes make one unit, so an odd byte at the end is dropped: 7 bytes give 3 units.
    text.resize(bytes.size() / 2);
    std::memcpy(text.data(), bytes.data(), text.size() * 2);
  } else {
    UINT cp = StreamCodePage(format);
    if (cp == CP_UTF16LE) {
      text.resize(bytes.size() / 2);
      std::memcpy(text.data(), bytes.data(), text.size() * 2);
    } else {
      text = qtsys::MultiToWide(cp, bytes);
    }
  }
  std::u16string clean;
  clean.reserve(text.size());
  for (char16_t c : text)
    if (c >= 0x20 || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v') clean.push_back(c);
  return FromText(clean, d->doc.Format(d->doc.Intern(d->defaultCf)));
}

void OfferPictures(HWND h, RichData* d, Document& frag, int at) {
  if (!d->ole || frag.pictures.empty()) return;
  // Runs backwards, so removing a picture doesn't shift the positions still to be visited.
  for (int i = frag.Length() - 1; i >= 0; --i) {
    if (frag.Text()[static_cast<size_t>(i)] != kObjectChar) continue;
    int pic = frag.FormatAt(i).picture;
    if (pic < 0 || pic >= static_cast<int>(frag.pictures.size())) continue;
    LPSTORAGE stg = nullptr;
    bool keep = false;
    if (SUCCEEDED(d->ole->GetNewStorage(&stg)) && stg) {
      const Picture& p = frag.pictures[static_cast<size_t>(pic)];
      stg->WriteStream(u"CONTENTS", p.data.data(), static_cast<ULONG>(p.data.size()));
      CLSID cls = CLSID_StaticDib;
      HRESULT hr = d->ole->QueryInsertObject(&cls, stg, at + i);
      // A host that doesn't implement the question is taken to agree; other answers, S_FALSE
      // included, remove the picture.
      keep = hr == S_OK || hr == E_NOTIMPL;
      // Gives back the reference received from GetNewStorage, whatever the host answered.
      stg->Release();
    } else {
      keep = true;  // without a storage the picture stays a picture of the text
    }
    if (!keep) frag.Replace(i, i + 1, Document());
  }
}

LRESULT StreamIn(HWND h, RichData* d, WPARAM format, EDITSTREAM* es) {
  if (!es || !es->pfnCallback) return 0;
  std::string bytes;
  std::vector<BYTE> buf(kStreamChunk);
  es->dwError = 0;
  while (true) {
    LONG got = 0;
    DWORD r = es->pfnCallback(es->dwCookie, buf.data(), kStreamChunk, &got);
    if (r != 0) {
      // An error from the callback ends the reading and is reported in dwError, but the bytes
      // received so far are still inserted.
      es->dwError = r;
      break;
    }
    if (got <= 0) break;
    // The whole stream is gathered before decoding, so a character or RTF word split between two
    // chunks does no harm. The count is capped at the buffer size in case the callback reports
    // more.
    bytes.append(reinterpret_cast<const char*>(buf.data()), static_cast<size_t>(std::min<LONG>(got, kStreamChunk)));
  }
  bool rtf;
  Document frag = FragmentOfBytes(d, bytes, format, &rtf);
  bool selection = (format & SFF_SELECTION) != 0;
  // Must come before the insertion, while refused pictures can still be taken out of the fragment.
  OfferPictures(h, d, frag, selection ? SelMin(d) : 0);
  int n = frag.Length();
  if (selection) {
    ReplaceSel(h, d, std::move(frag), true, false, false);
  } else {
    // The closing paragraph mark of an RTF document is dropped when it becomes the whole text, and
    // the length is taken again so that the result counts what was loaded.
    if (rtf) frag.DropFinalMark();
    n = frag.Length();
    SetAllText(h, d, std::move(frag), false);
  }
  return n;
}

std::string BytesOut(RichData* d, WPARAM format, int a, int b, bool whole) {
  UINT kind = format & 0xFF & ~static_cast<UINT>(SF_UNICODE | SF_USECODEPAGE);
  if (kind == SF_RTF || kind == SF_RTFNOOBJS) return WriteRtf(d->doc, a, b, GetACP(), whole);
  std::u16string text = TextOf(d->doc, a, b, true);
  std::u16string clean;
  clean.reserve(text.size());
  for (char16_t c : text)
    if (c != kObjectChar) clean.push_back(c);
  UINT cp = (format & SF_UNICODE) ? CP_UTF16LE : StreamCodePage(format);
  // UTF-16 is passed on byte for byte; other code pages go through a conversion.
  if (cp == CP_UTF16LE) return std::string(reinterpret_cast<const char*>(clean.data()), clean.size() * 2);
  return qtsys::WideToMulti(cp, clean);
}

LRESULT StreamOut(HWND h, RichData* d, WPARAM format, EDITSTREAM* es) {
  if (!es || !es->pfnCallback) return 0;
  bool selection = (format & SFF_SELECTION) != 0;
  int a = selection ? SelMin(d) : 0, b = selection ? SelMax(d) : d->doc.Length();
  std::string bytes = BytesOut(d, format, a, b, !selection);
  es->dwError = 0;
  size_t done = 0;
  std::vector<BYTE> buf(kStreamChunk);
  while (done < bytes.size()) {
    LONG cb = static_cast<LONG>(std::min<size_t>(kStreamChunk, bytes.size() - done));
    std::memcpy(buf.data(), bytes.data() + done, static_cast<size_t>(cb));
    LONG taken = 0;
    DWORD r = es->pfnCallback(es->dwCookie, buf.data(), cb, &taken);
    if (r != 0) {
      es->dwError = r;
      break;
    }
    // A callback that takes nothing without an error ends the loop, which would otherwise offer
    // the same bytes forever.
    if (taken <= 0) break;
    // Advances by what was taken, not by what was offered: of 100 bytes offered and 60 taken, the
    // other 40 come first next time.
    done += static_cast<size_t>(std::min(taken, cb));
  }
  // For Unicode the result counts 16-bit units, otherwise bytes.
  return static_cast<LRESULT>((format & SF_UNICODE) ? done / 2 : done);
}

// ---- clipboard ---------------------------------------------------------------------------------------------------

UINT RtfFormat() {
  // Registering the same name gives the same number throughout the session, so it is asked for
  // once and kept.
  static UINT f = RegisterClipboardFormatW(CF_RTF);
  return f;
}

void Copy(HWND h, RichData* d) {
  int a = SelMin(d), b = SelMax(d);
  // An empty selection leaves the clipboard's content alone.
  if (a == b) return;
  std::string rtf = WriteRtf(d->doc, a, b, GetACP(), false);
  std::u16string text = TextOf(d->doc, a, b, true);
  if (!OpenClipboard(h)) return;
  EmptyClipboard();
  // The extra byte holds the terminator at which Paste stops reading.
  HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, rtf.size() + 1);
  if (g) {
    auto* p = static_cast<char*>(GlobalLock(g));
    std::memcpy(p, rtf.c_str(), rtf.size() + 1);
    GlobalUnlock(g);
    // Once accepted, the memory belongs to the system, so it is freed here only when the call
    // fails.
    if (!SetClipboardData(RtfFormat(), g)) GlobalFree(g);
  }
  SetClipboardText(text);
  CloseClipboard();
}

bool CanPaste(UINT format) {
  // A given format is tested by itself; 0 means whatever Paste can use, RTF or text.
  if (format) return IsClipboardFormatAvailable(format);
  return IsClipboardFormatAvailable(RtfFormat()) || IsClipboardFormatAvailable(CF_UNICODETEXT) ||
         IsClipboardFormatAvailable(CF_TEXT);
}

void Paste(HWND h, RichData* d, UINT format) {
  if (ReadOnly(h)) return;
  if (!OpenClipboard(h)) return;
  Document frag;
  bool got = false;
  if ((format == 0 || format == RtfFormat()) && IsClipboardFormatAvailable(RtfFormat())) {
    if (HGLOBAL g = GetClipboardData(RtfFormat())) {
      const char* p = static_cast<const char*>(GlobalLock(g));
      // The block may be larger than its content, so the text ends at the first zero byte or at
      // the block's end, whichever comes first.
      size_t n = GlobalSize(g), len = 0;
      while (len < n && p[len]) ++len;
      std::string bytes(p, len);
      GlobalUnlock(g);
      bool rtf;
      frag = FragmentOfBytes(d, bytes, SF_RTF, &rtf);
      // RTF that turned out not to be RTF leaves got false, and the clipboard's plain text is used
      // instead.
      got = rtf;
    }
  }
  if (!got) {
    std::u16string s = GetClipboardText();
    frag = TextFragment(d, s);
    got = !s.empty();
  }
  // Closed before the parent is called below, so that its handlers can open the clipboard
  // themselves.
  CloseClipboard();
  if (!got) return;
  OfferPictures(h, d, frag, SelMin(d));
  // Unlike a stream into the selection, pasted text is held to the text limit. WM_PASTE is passed
  // along so the parent can see what caused a change to protected text.
  ReplaceSel(h, d, std::move(frag), true, false, true, WM_PASTE, 0, 0);
}

}  // namespace qtui::ctl::richedit
