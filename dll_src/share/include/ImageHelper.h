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
class Graphics;
class Rect;
}  // namespace Gdiplus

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
