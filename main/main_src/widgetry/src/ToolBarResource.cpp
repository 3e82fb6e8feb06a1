#include "ToolBarResource.h"

#include <cstring>

namespace {
const LPCWSTR kToolBarType = MAKEINTRESOURCEW(241);
}

bool ReadToolBar(LPCWSTR name, HINSTANCE hInst, ToolBarData* head, std::vector<WORD>* ids) {
  auto read = [&](HINSTANCE h) -> bool {
    HRSRC r = ::FindResourceW(h, name, kToolBarType);
    if (!r) return false;
    const DWORD size = ::SizeofResource(h, r);
    auto* p = static_cast<const WORD*>(::LockResource(::LoadResource(h, r)));
    if (!p || size < sizeof(ToolBarData)) return false;
    std::memcpy(head, p, sizeof(ToolBarData));
    if (size < sizeof(ToolBarData) + head->wItemCount * sizeof(WORD)) return false;
    ids->assign(p + 4, p + 4 + head->wItemCount);
    return true;
  };
  if (read(hInst)) return true;
  HINSTANCE res = AfxGetResourceHandle();
  if (res != hInst && read(res)) return true;
  HINSTANCE holder = AfxFindResourceHandle(name, kToolBarType);
  return holder && holder != hInst && holder != res && read(holder);
}

BOOL ToolBarImageOfCommand(UINT nID, UINT nToolBar, int& xoffset) {
  ToolBarData head{};
  std::vector<WORD> ids;
  if (!ReadToolBar(MAKEINTRESOURCEW(nToolBar), nullptr, &head, &ids)) return FALSE;
  int image = 0;
  for (WORD id : ids) {
    if (id == nID) {
      if (image > 0) xoffset = image;
      return TRUE;
    }
    if (id) ++image;
  }
  return FALSE;
}
