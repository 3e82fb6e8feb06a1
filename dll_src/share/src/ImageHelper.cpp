#include "ImageHelper.h"

#include "Clipboard.h"
#include "Controls.h"
#include "GdiPlus.h"
#include "Menu.h"
#include "ObjBase.h"
#include "Resources.h"
#include "TextCoding.h"
#include "WindowInput.h"

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>

#include <cstdio>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

extern char** environ;

unsigned long ImageFromByte(const BYTE* bytes, int size, Gdiplus::Image*& image) {
  if (bytes == nullptr || size <= 0) return 0;
  Gdiplus::Image* made = Gdiplus::Image::FromMemory(bytes, (size_t)size);  // keeps its own copy
  if (made == nullptr) return 0;
  if (made->GetLastStatus() != Gdiplus::Ok) {
    delete made;
    return 0;
  }
  image = made;
  return 1;
}

unsigned long ImageFromIDResource(HINSTANCE module, UINT id, const WCHAR* type, Gdiplus::Image*& image) {
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), type);
  if (found == nullptr) return 0;
  HGLOBAL loaded = LoadResource(module, found);
  const DWORD size = SizeofResource(module, found);
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (bytes == nullptr || size == 0) return 0;
  return ImageFromByte(static_cast<const BYTE*>(bytes), (int)size, image);
}

void DrawImage(Gdiplus::Graphics& g, Gdiplus::Image* image, const Gdiplus::Rect& dest, long count, long index,
               unsigned long asFrame) {
  if (image == nullptr || count <= 0 || index >= count) return;
  if (asFrame) {
    const INT w = (INT)image->GetWidth() / (INT)count;
    g.DrawImage(image, dest, w * (INT)index, 0, w, (INT)image->GetHeight(), Gdiplus::UnitPixel);
  } else {
    g.DrawImage(image, dest, 0, 0, dest.Width, dest.Height, Gdiplus::UnitPixel);
  }
}

void DrawImage2(Gdiplus::Graphics& g, Gdiplus::Image* image, const Gdiplus::Rect& dest, long x, long y,
                unsigned long keepSize) {
  if (image == nullptr) return;
  if (keepSize)
    g.DrawImage(image, dest, (INT)x, (INT)y, dest.Width, dest.Height, Gdiplus::UnitPixel);
  else
    g.DrawImage(image, dest, (INT)x, (INT)y, (INT)image->GetWidth(), (INT)image->GetHeight(), Gdiplus::UnitPixel);
}

long GetEncoderClsid(const WCHAR* format, CLSID* clsid) {
  if (format == nullptr || clsid == nullptr) return -1;
  UINT count = 0, size = 0;
  if (Gdiplus::GetImageEncodersSize(&count, &size) != Gdiplus::Ok || size == 0) return -1;
  std::vector<BYTE> buffer(size);
  auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
  if (Gdiplus::GetImageEncoders(count, size, codecs) != Gdiplus::Ok) return -1;
  const std::u16string_view want(format);
  for (UINT i = 0; i < count; ++i)
    if (codecs[i].MimeType && want == codecs[i].MimeType) {
      *clsid = codecs[i].Clsid;
      return (long)i;
    }
  return -1;
}

Gdiplus::Bitmap* BitmapFromImage(Gdiplus::Image* image) {
  if (image == nullptr) return nullptr;
  CLSID bmp;
  if (GetEncoderClsid(u"image/bmp", &bmp) < 0) return nullptr;
  IStream* stream = nullptr;
  if (CreateStreamOnHGlobal(nullptr, TRUE, &stream) != S_OK) return nullptr;
  Gdiplus::Bitmap* made = nullptr;
  if (image->Save(stream, &bmp) == Gdiplus::Ok) {
    LARGE_INTEGER start{};
    stream->Seek(start, STREAM_SEEK_SET, nullptr);
    made = Gdiplus::Bitmap::FromStream(stream);  // decodes a copy: the stream can go
    if (made->GetLastStatus() != Gdiplus::Ok) {
      delete made;
      made = nullptr;
    }
  }
  stream->Release();
  return made;
}

void CreateToolTips(HWND window, const WCHAR* text, const RECT* rect) {
  if (!IsWindow(window)) return;
  INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
  InitCommonControlsEx(&init);
  HWND tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASS, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window, nullptr, nullptr,
                             nullptr);
  if (tip == nullptr) return;
  SetWindowPos(tip, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  TOOLINFOW info{};
  info.cbSize = sizeof info;
  info.uFlags = TTF_SUBCLASS;
  info.hwnd = window;
  info.lpszText = const_cast<LPWSTR>(text);
  if (rect != nullptr)
    info.rect = *rect;
  else
    GetClientRect(window, &info.rect);
  SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
}

void MultiColumnMenu(HMENU menu, int perColumn) {
  if (perColumn <= 0) perColumn = 15;
  const int count = GetMenuItemCount(menu);
  if (count <= 0) return;
  for (int step = 1; step <= count / perColumn + 1; ++step) {
    const int position = step * perColumn;
    if (position >= count) break;
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE;
    if (!GetMenuItemInfoW(menu, (UINT)position, TRUE, &info)) continue;
    info.fType |= MFT_MENUBARBREAK;
    SetMenuItemInfoW(menu, (UINT)position, TRUE, &info);
  }
}

unsigned long IsShiftPressed() { return (GetKeyState(VK_SHIFT) & 0x8000) ? 1 : 0; }
unsigned long IsCtrlPressed() { return (GetKeyState(VK_CONTROL) & 0x8000) ? 1 : 0; }
unsigned long IsAltPressed() { return (GetKeyState(VK_MENU) & 0x8000) ? 1 : 0; }

void RectValidate(RECT& r) {
  if (r.bottom < r.top) std::swap(r.top, r.bottom);
  if (r.right < r.left) std::swap(r.left, r.right);
}

namespace {

std::mutex g_playerLock;
WaveSoundPlayer g_player;

// The system's player, run without waiting; its end is collected on a
// thread of its own.
void SystemPlayer(const CString& file) {
  const std::string path = _UnicodeToUtf8(file.GetString());
  char* const argv[] = {const_cast<char*>("aplay"), const_cast<char*>("-q"), const_cast<char*>(path.c_str()), nullptr};
  pid_t pid;
  if (posix_spawnp(&pid, "aplay", nullptr, nullptr, argv, environ) != 0) return;
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
}

}  // namespace

void SetWaveSoundPlayer(WaveSoundPlayer player) {
  std::lock_guard<std::mutex> g(g_playerLock);
  g_player = std::move(player);
}

void PlaysWaveSound(const WCHAR* folder) {
  const CString file = CString(folder ? folder : u"") + u"open.wav";
  WaveSoundPlayer player;
  {
    std::lock_guard<std::mutex> g(g_playerLock);
    player = g_player;
  }
  if (player)
    player(file);
  else
    SystemPlayer(file);
}

unsigned long GetMacByGetAdaptersAddr(std::string& mac) {
  struct ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return 0;
  unsigned long found = 0;
  for (struct ifaddrs* a = list; a && !found; a = a->ifa_next) {
    if (a->ifa_addr == nullptr || a->ifa_addr->sa_family != AF_PACKET) continue;
    const auto* ll = reinterpret_cast<const struct sockaddr_ll*>(a->ifa_addr);
    if (ll->sll_halen != 6) continue;
    const unsigned char* h = ll->sll_addr;
    if ((h[0] | h[1] | h[2] | h[3] | h[4] | h[5]) == 0) continue;  // a loop-back
    char text[32];
    std::snprintf(text, sizeof text, "%02X-%02X-%02X-%02X-%02X-%02X", h[0], h[1], h[2], h[3], h[4], h[5]);
    mac = text;
    found = 1;
  }
  freeifaddrs(list);
  return found;
}
