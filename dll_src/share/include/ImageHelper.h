// Helpers around images and small window matters: images from resources or
// bytes, one frame of a strip image, modifier keys, rectangles, the
// notification sound (through a replaceable player) and the machine's
// hardware address.
#pragma once

#include "AfxString.h"
#include "Geometry.h"
#include "WinDef.h"

#include <functional>
#include <string>

namespace Gdiplus {
class Image;
class Bitmap;
class Graphics;
class Rect;
}  // namespace Gdiplus
typedef GUID CLSID;

// 1 with a new image (the caller deletes it), 0 when the resource or the
// bytes give none; the out pointer is then not written.
unsigned long ImageFromIDResource(HINSTANCE hInstance, UINT uId, const WCHAR* pszType, Gdiplus::Image*& pImage);
unsigned long ImageFromByte(const BYTE* pBytes, int iSize, Gdiplus::Image*& pImage);

// With bAsFrame the image is a strip of lFrameCount frames side by side and
// frame lFrameIndex is scaled into the rectangle; without, the top-left part
// of the rectangle's size is drawn 1:1.
void DrawImage(Gdiplus::Graphics& Graphics, Gdiplus::Image* pImage, const Gdiplus::Rect& RectDest, long lFrameCount,
               long lFrameIndex, unsigned long bAsFrame);
// From (lSrcX, lSrcY): the rectangle's size 1:1 with bKeepSize, else the
// image's size scaled into the rectangle.
void DrawImage2(Gdiplus::Graphics& Graphics, Gdiplus::Image* pImage, const Gdiplus::Rect& RectDest, long lSrcX,
                long lSrcY, unsigned long bKeepSize);

// A new bitmap decoded from the image saved as BMP in memory (the caller
// deletes it); null for a null image or when there is no BMP encoder.
Gdiplus::Bitmap* BitmapFromImage(Gdiplus::Image* pImage);
// The index of the first image encoder of exactly that MIME type, with its
// class id written; -1 when there is none.
long GetEncoderClsid(const WCHAR* pszFormat, CLSID* pClsid);

// A top-most tool tip owned by the window, showing the text over the
// rectangle (the client area when null); it goes with its owner. The text
// must outlive it.
void CreateToolTips(HWND hWnd, const WCHAR* pszText, const RECT* pRect);
// Breaks the menu into columns of iItemsPerColumn items (<= 0: 15) with the
// menu-bar-break flag.
void MultiColumnMenu(HMENU hMenu, int iItemsPerColumn);

unsigned long IsShiftPressed();
unsigned long IsCtrlPressed();
unsigned long IsAltPressed();
// Puts left before right and top before bottom.
void RectValidate(RECT& Rect);

// Plays "open.wav" of the folder (a prefix ending with a separator; empty:
// the current folder) without waiting.
void PlaysWaveSound(const WCHAR* pszFolder);
// The player that PlaysWaveSound hands the file to; tests record instead of
// playing. An empty function restores the system's player.
using WaveSoundPlayer = std::function<void(const CString& StrFile)>;
void SetWaveSoundPlayer(WaveSoundPlayer Player);

// "XX-XX-XX-XX-XX-XX" of the first adapter with a six-byte hardware address
// (loop-backs have none); 0 when there is none.
unsigned long GetMacByGetAdaptersAddr(std::string& StrMac);
