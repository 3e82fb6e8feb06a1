// The little of OLE data transfer the controls use, inside one process: a
// data source that caches global memory blocks by clipboard format and can
// put them on the clipboard or run a drag; a data object that reads from the
// clipboard or from the source being dragged; and drop targets registered
// with windows. The drag loop follows the mouse over the thread's windows and
// tells the registered target under it, as the system's drag loop does.
#pragma once

#include "AfxWin.h"
#include "Clipboard.h"

#include <map>

typedef DWORD DROPEFFECT;
typedef WORD CLIPFORMAT;
#define DROPEFFECT_NONE 0
#define DROPEFFECT_COPY 1
#define DROPEFFECT_MOVE 2
#define DROPEFFECT_LINK 4
#define DROPEFFECT_SCROLL 0x80000000

BOOL AfxOleInit();

class COleDataSource : public CCmdTarget {
 public:
  COleDataSource() = default;
  ~COleDataSource() override;
  COleDataSource(const COleDataSource&) = delete;
  COleDataSource& operator=(const COleDataSource&) = delete;

  // The source owns the block from now on.
  void CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal);
  void Empty();
  BOOL HasFormat(CLIPFORMAT cfFormat) const { return m_blocks.count(cfFormat) != 0; }
  // A copy of the cached block (the caller frees it), or null.
  HGLOBAL CopyGlobalData(CLIPFORMAT cfFormat) const;
  // Copies the cached formats onto the clipboard.
  void SetClipboard();
  // Runs the drag until the button is released or Escape is pressed; answers
  // the effect the target dropped with, or none.
  DROPEFFECT DoDragDrop(DWORD dwEffects = DROPEFFECT_COPY | DROPEFFECT_MOVE, LPCRECT lpRectStartDrag = nullptr);
  // The source being dragged, while a drag runs.
  static COleDataSource* GetDragSource();

 private:
  std::map<CLIPFORMAT, HGLOBAL> m_blocks;
};

class COleDataObject {
 public:
  COleDataObject() = default;
  ~COleDataObject() { Release(); }
  BOOL AttachClipboard();
  void Attach(COleDataSource* pSource) {
    Release();
    m_pSource = pSource;
  }
  void Release();
  BOOL IsDataAvailable(CLIPFORMAT cfFormat) const;
  // A copy of the data in a new block the caller frees, or null.
  HGLOBAL GetGlobalData(CLIPFORMAT cfFormat) const;

 private:
  COleDataSource* m_pSource = nullptr;
  bool m_bClipboard = false;
};

class COleDropTarget : public CCmdTarget {
 public:
  COleDropTarget() = default;
  ~COleDropTarget() override;
  BOOL Register(CWnd* pWnd);
  virtual void Revoke();
  virtual DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) {
    return DROPEFFECT_NONE;
  }
  virtual DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) {
    return DROPEFFECT_NONE;
  }
  virtual BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) { return FALSE; }
  virtual void OnDragLeave(CWnd* pWnd) {}
  virtual DROPEFFECT OnDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint point) { return DROPEFFECT_NONE; }
  HWND GetRegisteredWindow() const { return m_hWnd; }
  // The target registered with a window, or null.
  static COleDropTarget* FromWindow(HWND hWnd);

 private:
  HWND m_hWnd = nullptr;
};
