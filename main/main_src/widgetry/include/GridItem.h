// The grid's cell-item record, as cells travel to and from the grid's owner,
// and the notification record that carries one.
#pragma once

#include "AfxWin.h"

// mask bits
#define GVIF_TEXT 0x0001
#define GVIF_IMAGE 0x0002
#define GVIF_PARAM 0x0004
#define GVIF_STATE 0x0008
#define GVIF_BKCLR 0x0010
#define GVIF_FGCLR 0x0020
#define GVIF_FORMAT 0x0040
#define GVIF_FONT 0x0080
#define GVIF_MARGIN 0x0100

struct T_GridItem {
  int row = 0;
  int col = 0;
  UINT mask = 0;
  UINT nState = 0;
  UINT nFormat = 0;
  int iImage = 0;
  COLORREF crBkClr = 0;
  COLORREF crFgClr = 0;
  LONG lParam = 0;
  LOGFONTW lfFont{};
  UINT nMargin = 0;
  CString strText;
};

struct T_GridDispInfo {
  NMHDR hdr{};
  T_GridItem item;
};
