// The frameless Qt window that shows a top-level window's surface, the
// surfaces' life (creation, resizing, presenting), Qt's input events on a
// surface turned into the layer's input records, and the functions that
// inject input for tests.
#include "WindowInternal.h"

#include "Controls.h"
#include "Menu.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QExposeEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointingDevice>
#include <QWheelEvent>
#include <QWindow>

#include <qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstring>
#include <string_view>

namespace qtui {

// A window manager places a maximised window itself (it fills its work
// area and keeps the restore size); without one (the offscreen platform) the
// layer's own rectangle is the maximised place.
bool WindowSystemMaximizes() {
  static const bool managed = [] {
    const QString name = QGuiApplication::platformName();
    return name != QLatin1String("offscreen") && name != QLatin1String("minimal");
  }();
  return managed;
}

class SurfaceWindow : public QWindow {
 public:
  explicit SurfaceWindow(const SurfacePtr& s) : surface_(s), store_(this) {
    setFlags(Qt::Window | Qt::FramelessWindowHint);
  }

  // The region of the surface (its coordinates) shown again.
  void Flush(const QRegion& r) {
    SurfacePtr s = surface_.lock();
    if (!s || !isExposed()) return;
    const QPoint at = Shift();
    QRegion area = r.translated(-at) & QRect(QPoint(0, 0), size());
    if (area.isEmpty()) return;
    if (store_.size() != size()) store_.resize(size());
    store_.beginPaint(area);
    if (QPaintDevice* dev = store_.paintDevice()) {
      QPainter p(dev);
      p.setCompositionMode(QPainter::CompositionMode_Source);
      std::lock_guard<std::mutex> g(s->frontLock);
      for (const QRect& q : area) p.drawImage(q.topLeft(), s->front, q.translated(at));
    }
    store_.endPaint();
    store_.flush(area);
  }

  HWND Top() const {
    SurfacePtr s = surface_.lock();
    return s ? s->top : nullptr;
  }

  // The part of the layer's window beyond the window system's (a maximised
  // frame's borders beyond the screen's edges, as the layer lays it out).
  void SetOverhang(const QMargins& m) {
    if (m == overhang_) return;
    overhang_ = m;
    Flush(QRegion(QRect(Shift(), size())));
  }
  const QMargins& Overhang() const { return overhang_; }
  // Where the window's (0, 0) is on the surface.
  QPoint Shift() const { return QPoint(overhang_.left(), overhang_.top()); }

  // Activation the layer asked for itself: its focus event is no news.
  void RequestActivation() {
    activationRequested_ = true;
    requestActivate();
  }

  // Where an X display shows the window's (0, 0) now, and whether it shows
  // it (false: not an X display, or no answer).
  bool ShownAt(QPoint* at, bool* viewable) const {
    xcb_connection_t* c = X11();
    if (!c || !handle()) return false;
    const xcb_window_t self = static_cast<xcb_window_t>(winId());
    const xcb_get_window_attributes_cookie_t attributes = xcb_get_window_attributes(c, self);
    xcb_get_geometry_reply_t* geo = xcb_get_geometry_reply(c, xcb_get_geometry(c, self), nullptr);
    xcb_get_window_attributes_reply_t* a = xcb_get_window_attributes_reply(c, attributes, nullptr);
    const xcb_window_t root = geo ? geo->root : 0;
    *viewable = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
    free(geo);
    free(a);
    if (!root) return false;
    xcb_translate_coordinates_reply_t* r =
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, self, root, 0, 0), nullptr);
    if (!r) return false;
    *at = QPoint(r->dst_x, r->dst_y);
    free(r);
    return true;
  }

  // The layer's own geometry and minimised or maximised state: what the
  // window system reports back of these is no news either.
  void PlaceAsAsked(const QRect& geo) {
    requested_ = geo;
    setGeometry(geo);
  }
  void ShowAsAsked(bool minimized, bool maximized) {
    const bool fromIcon = minimizedAsked_;
    if (!minimizedAsked_) iconTaken_ = false;
    minimizedAsked_ = minimized;
    maximizedAsked_ = maximized;
    // where the window manager puts a maximised window is news, even a place it had before
    if (maximized) requested_ = QRect();
    if (minimized) {
      // iconified as it is: a window the window manager keeps maximised stays
      // so under its icon. (Qt's own minimise of a maximised window has the
      // window manager restore it first, and a restore told before the icon
      // would be taken for the user's.)
      if (isVisible() && AskIconic()) return;
      setWindowStates(Qt::WindowMinimized | (windowStates() & Qt::WindowMaximized));
      setVisible(true);
      return;
    }
    iconAsked_ = false;
    // back from an icon Qt was not told of: mapped again, as the window manager asks
    if (fromIcon && isVisible()) MapAgain();
    if (maximized) showMaximized();
    else if (windowStates() & (Qt::WindowMinimized | Qt::WindowMaximized)) showNormal();
    else show();
  }
  bool MinimizedAsked() const { return minimizedAsked_; }
  // Minimised as the layer asked, whether or not the window system has said so yet.
  bool ShownMinimized() const { return (windowStates() & Qt::WindowMinimized) || iconAsked_; }
  bool MaximizedAsked() const { return maximizedAsked_; }
  // The window system's own minimise or restore, told to the layer and not
  // yet followed by it: the layer's older state is not pushed back meanwhile
  // (that would iconify a window the user has just restored, or the reverse).
  bool IconNewsPending(bool layerMinimized) {
    if (iconNews_ && layerMinimized == iconNewsDown_) iconNews_ = false;
    return iconNews_;
  }
  void EndIconNews() { iconNews_ = false; }
  // The window system's own place for it, given to the layer (a window
  // manager filled its work area before the layer maximised it).
  void TellPlacement() {
    if (HWND top = Top()) QueuePlaced(top, geometry());
  }

 protected:
  bool event(QEvent* e) override {
    HWND top = Top();
    if (!top) return QWindow::event(e);
    switch (e->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseMove:
        QueueMouse(top, static_cast<QMouseEvent*>(e));
        return true;
      case QEvent::MouseButtonDblClick:
        return true;  // the layer makes its own double clicks
      case QEvent::Wheel:
        QueueWheel(top, static_cast<QWheelEvent*>(e));
        return true;
      case QEvent::Leave:
        Queue(top, RawInput::Leave);
        return QWindow::event(e);
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
        QueueKey(top, static_cast<QKeyEvent*>(e));
        return true;
      case QEvent::InputMethod: {
        auto* im = static_cast<QInputMethodEvent*>(e);
        if (im->commitString().isEmpty()) return true;
        RawInput in = Input(top, RawInput::Ime);
        in.text = im->commitString().toStdU16String();
        QueueRawInput(std::move(in));
        return true;
      }
      case QEvent::FocusIn:
        if (activationRequested_)
          activationRequested_ = false;
        else
          Queue(top, RawInput::Activate);
        return QWindow::event(e);
      case QEvent::Close:
        Queue(top, RawInput::Close);
        e->ignore();
        return true;
      case QEvent::Expose: {
        QWindow::event(e);
        NoteUnreportedRestore(top);
        Flush(QRegion(QRect(Shift(), size())));
        // shown: the window manager has placed it by now
        if (isExposed()) NoteOutsidePlacement(top);
        return true;
      }
      case QEvent::Move:
      case QEvent::Resize: {
        bool done = QWindow::event(e);
        NoteOutsidePlacement(top);
        return done;
      }
      case QEvent::WindowStateChange: {
        bool done = QWindow::event(e);
        NoteOutsideState(top);
        NoteOutsidePlacement(top);
        return done;
      }
      default:
        return QWindow::event(e);
    }
  }

 private:
  static RawInput Input(HWND top, RawInput::Kind kind) {
    RawInput in;
    in.kind = kind;
    in.top = top;
    return in;
  }
  static void Queue(HWND top, RawInput::Kind kind) { QueueRawInput(Input(top, kind)); }

  // Where the layer's window has its (0, 0) on the screen: the surface's less the overhang.
  POINT ScreenOrigin(HWND top) const {
    POINT o = WindowOrigin(top);
    o.x += overhang_.left(), o.y += overhang_.top();
    return o;
  }

  // A press, a release or a move; a button the layer has no message for is dropped.
  void QueueMouse(HWND top, QMouseEvent* m) {
    RawInput in = Input(top, RawInput::Mouse);
    POINT o = ScreenOrigin(top);
    QPointF lp = m->position();
    in.pt = POINT{o.x + static_cast<LONG>(std::floor(lp.x())), o.y + static_cast<LONG>(std::floor(lp.y()))};
    in.buttons = Buttons(m->buttons());
    in.mods = Mods(m->modifiers());
    if (m->type() == QEvent::MouseMove) {
      in.message = WM_MOUSEMOVE;
    } else {
      bool down = m->type() == QEvent::MouseButtonPress;
      switch (m->button()) {
        case Qt::LeftButton: in.message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP; break;
        case Qt::RightButton: in.message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP; break;
        case Qt::MiddleButton: in.message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP; break;
        default: return;
      }
      NoteAsyncKey(m->button() == Qt::LeftButton ? VK_LBUTTON : m->button() == Qt::RightButton ? VK_RBUTTON : VK_MBUTTON,
                   down);
    }
    SetCursorPosNow(in.pt);
    QueueRawInput(std::move(in));
  }

  void QueueWheel(HWND top, QWheelEvent* w) {
    RawInput in = Input(top, RawInput::Wheel);
    POINT o = ScreenOrigin(top);
    in.pt = POINT{o.x + static_cast<LONG>(w->position().x()), o.y + static_cast<LONG>(w->position().y())};
    QPoint a = w->angleDelta();
    in.horizontal = a.y() == 0 && a.x() != 0;
    in.delta = in.horizontal ? a.x() : a.y();
    in.buttons = Buttons(w->buttons());
    in.mods = Mods(w->modifiers());
    QueueRawInput(std::move(in));
  }

  // A key down or up (auto-repeat comes as key-downs only); a key the layer has no code for is dropped.
  void QueueKey(HWND top, QKeyEvent* k) {
    if (k->type() == QEvent::KeyRelease && k->isAutoRepeat()) return;
    RawInput in = Input(top, RawInput::Key);
    in.down = k->type() == QEvent::KeyPress;
    in.autoRepeat = k->isAutoRepeat();
    in.vk = VkFromQtKey(k->key(), (k->modifiers() & Qt::KeypadModifier) != 0);
    if (!in.vk) return;
    // X11 key codes of the right-hand modifier keys
    quint32 sc = k->nativeScanCode();
    in.right = (sc == 62 || sc == 105 || sc == 108) || k->key() == Qt::Key_AltGr;
    in.keypad = (k->modifiers() & Qt::KeypadModifier) != 0;
    in.text = k->text().toStdU16String();
    in.held = HeldBits(k->modifiers());
    UINT side = in.vk;
    if (in.vk == VK_SHIFT) side = in.right ? VK_RSHIFT : VK_LSHIFT;
    if (in.vk == VK_CONTROL) side = in.right ? VK_RCONTROL : VK_LCONTROL;
    if (in.vk == VK_MENU) side = in.right ? VK_RMENU : VK_LMENU;
    NoteAsyncKey(in.vk, in.down);
    if (side != in.vk) NoteAsyncKey(side, in.down);
    QueueRawInput(std::move(in));
  }

  // The window manager iconified or restored the window (its button, a task
  // bar, a key), or maximised it or restored it from maximised.
  void NoteOutsideState(HWND top) {
    const bool minimized = (windowStates() & Qt::WindowMinimized) != 0;
    if (minimized) iconTaken_ = true;
    // the layer's own minimise not yet taken in by the window manager: a
    // state without the icon is an older one read late, not a restore
    if (minimizedAsked_ && !iconTaken_) return;
    if (minimized != minimizedAsked_) TellIconState(top, minimized);
    const bool maximized = !minimized && (windowStates() & Qt::WindowMaximized) != 0;
    if (!minimized && maximized != maximizedAsked_ && WindowSystemMaximizes()) {
      maximizedAsked_ = maximized;
      RawInput in = Input(top, RawInput::Maximize);
      in.down = maximized;
      QueueRawInput(std::move(in));
    }
  }

  void TellIconState(HWND top, bool minimized) {
    minimizedAsked_ = minimized;
    if (minimized) iconTaken_ = true;
    else iconAsked_ = false;
    iconNews_ = true;
    iconNewsDown_ = minimized;
    RawInput in = Input(top, RawInput::Iconify);
    in.down = minimized;
    QueueRawInput(std::move(in));
  }

  // A window the layer minimised, taken off the screen by the window manager
  // and shown again: restored, also when Qt tells no state change. Qt reads
  // the window's state when it takes the news in, so a thread busy while the
  // window manager iconified the window and restored it again finds it as it
  // was before and keeps the state the layer asked for (minimised: the layer
  // would paint it no more and take its clicks for the icon's).
  void NoteUnreportedRestore(HWND top) {
    if (!minimizedAsked_) return;
    if (!isExposed()) {
      iconTaken_ = true;
      return;
    }
    if (iconTaken_ && ShownNormally()) TellIconState(top, false);
  }

  static xcb_connection_t* X11() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
  }
  static xcb_atom_t InternAtom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    free(r);
    return a;
  }

  // The window manager asked to iconify the window (ICCCM's WM_CHANGE_STATE;
  // false: not an X display).
  bool AskIconic() {
    xcb_connection_t* c = X11();
    if (!c || !handle()) return false;
    static const xcb_atom_t changeState = InternAtom(c, "WM_CHANGE_STATE");
    const xcb_window_t self = static_cast<xcb_window_t>(winId());
    xcb_get_geometry_reply_t* geo = xcb_get_geometry_reply(c, xcb_get_geometry(c, self), nullptr);
    const xcb_window_t root = geo ? geo->root : 0;
    free(geo);
    if (!root || changeState == XCB_ATOM_NONE) return false;
    xcb_client_message_event_t e;
    std::memset(&e, 0, sizeof e);
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = self;
    e.type = changeState;
    e.data.data32[0] = 3;  // iconic
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&e));
    xcb_flush(c);
    iconAsked_ = true;
    return true;
  }
  // A window iconified behind Qt's back is shown again by mapping it (Qt
  // maps only a window it minimised itself).
  void MapAgain() {
    xcb_connection_t* c = X11();
    if (!c || !handle()) return;
    xcb_map_window(c, static_cast<xcb_window_t>(winId()));
    xcb_flush(c);
  }

  // Whether an X display shows the window and its window manager keeps it
  // in the normal state (ICCCM WM_STATE; false: not an X display, or no answer).
  bool ShownNormally() const {
    xcb_connection_t* c = X11();
    if (!c || !handle()) return false;
    static const xcb_atom_t wmState = InternAtom(c, "WM_STATE");
    if (wmState == XCB_ATOM_NONE) return false;
    const xcb_window_t self = static_cast<xcb_window_t>(winId());
    const xcb_get_window_attributes_cookie_t attributes = xcb_get_window_attributes(c, self);
    xcb_get_property_reply_t* p =
        xcb_get_property_reply(c, xcb_get_property(c, 0, self, wmState, XCB_ATOM_ANY, 0, 2), nullptr);
    xcb_get_window_attributes_reply_t* a = xcb_get_window_attributes_reply(c, attributes, nullptr);
    // the state's first field: 1 normal, 3 iconic
    const bool normal = p && p->format == 32 && xcb_get_property_value_length(p) >= 4 &&
                        *static_cast<const uint32_t*>(xcb_get_property_value(p)) == 1;
    const bool viewable = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
    free(p);
    free(a);
    return normal && viewable;
  }

  static UINT Buttons(Qt::MouseButtons b) {
    UINT v = 0;
    if (b & Qt::LeftButton) v |= MK_LBUTTON;
    if (b & Qt::RightButton) v |= MK_RBUTTON;
    if (b & Qt::MiddleButton) v |= MK_MBUTTON;
    return v;
  }
  static UINT Mods(Qt::KeyboardModifiers m) {
    UINT v = 0;
    if (m & Qt::ShiftModifier) v |= MK_SHIFT;
    if (m & Qt::ControlModifier) v |= MK_CONTROL;
    return v;
  }

  // A size or place the window system gave (a drag of the border, the window
  // manager's placement) becomes the layer's, as a move or size from outside.
  void NoteOutsidePlacement(HWND top) {
    if (!isVisible() || minimizedAsked_ || (windowStates() & Qt::WindowMinimized)) return;
    QRect g = geometry();
    // On an X display Qt's place can be stale: the one it read while the
    // window manager was taking the window in (moved while hidden, then
    // shown) is the manager's frame's before it placed it, and no news
    // follows. Where the display shows the window is its place (no news until
    // it shows it: the exposure tells), and Qt is set right by asking for it.
    QPoint at;
    bool viewable = false;
    if (g.isValid() && ShownAt(&at, &viewable)) {
      if (!viewable) return;
      if (at != g.topLeft()) {
        g.moveTopLeft(at);
        setGeometry(g);
      }
    }
    // (a maximised window's place is checked against the layer's each time:
    // the place it was asked for is the window manager's to choose)
    if ((g == requested_ && !maximizedAsked_) || g.isEmpty()) return;
    const RECT r = WindowRectScreen(top);
    if (QRect(r.left, r.top, r.right - r.left, r.bottom - r.top).marginsRemoved(overhang_) == g) return;
    QueuePlaced(top, g);
  }
  // (with the maximised state the layer had asked for then: a place given
  // for a state the layer has left since is old news)
  void QueuePlaced(HWND top, const QRect& g) {
    requested_ = g;
    RawInput in = Input(top, RawInput::Placed);
    in.rect = RECT{g.x(), g.y(), g.x() + g.width(), g.y() + g.height()};
    in.down = maximizedAsked_;
    QueueRawInput(std::move(in));
  }

  std::weak_ptr<Surface> surface_;
  QBackingStore store_;
  bool activationRequested_ = false;
  bool minimizedAsked_ = false, maximizedAsked_ = false;
  bool iconNews_ = false, iconNewsDown_ = false;
  // minimised by the layer, and taken off the screen (or told iconic) since
  bool iconTaken_ = false;
  // the window manager asked to iconify it, behind Qt's back
  bool iconAsked_ = false;
  QRect requested_;
  QMargins overhang_;
};

void ApplyOpacity(HWND top);

namespace {

QRect GeometryOf(HWND top) {
  RECT r = WindowRectScreen(top);
  return QRect(r.left, r.top, std::max<LONG>(1, r.right - r.left), std::max<LONG>(1, r.bottom - r.top));
}

}  // namespace

void EnsureSurface(HWND top) {
  WinPtr st = State(top);
  if (!st) return;
  SurfacePtr s;
  {
    QTUI_LOCK;
    if (st->surface) return;
    s = std::make_shared<Surface>();
    s->top = top;
    QSize size(std::max<LONG>(1, st->rect.right - st->rect.left), std::max<LONG>(1, st->rect.bottom - st->rect.top));
    s->image = QImage(size, QImage::Format_RGB32);
    s->image.fill(ToQRgb(GetSysColor(COLOR_3DFACE)));
    st->surface = s;
  }
  // an owned window stays above its owner, as on Windows: the window system
  // learns the owner as the transient parent
  // (a dialog: menus and tips stay plain windows that never take the focus)
  SurfacePtr ownerSurface;
  char16_t cls[32] = {};
  const std::u16string_view name(cls, GetClassNameW(top, cls, 32) > 0 ? std::char_traits<char16_t>::length(cls) : 0);
  const bool dialog = name == u"#32770";
  // a pop-up that never activates (tips, menus, drop-down lists) is no
  // window of the window manager's: no task bar entry, no focus, no frame
  Qt::WindowFlags kind;
  if (name == TOOLTIPS_CLASS)
    kind = Qt::ToolTip;
  else if ((Style(top) & WS_POPUP) && (name == QT_MENU_CLASS || (ExStyle(top) & WS_EX_NOACTIVATE)))
    kind = Qt::Popup;
  if (HWND owner = dialog ? GetWindow(top, GW_OWNER) : nullptr)
    if (WinPtr os = State(TopLevelOf(owner))) {
      QTUI_LOCK;
      ownerSurface = os->surface;
    }
  EnsureGuiApp();
  RunOnQtThreadNow([s, ownerSurface, kind] {
    if (!s->top || s->window) return;
    auto* w = new SurfaceWindow(s);
    s->window = w;
    if (kind) w->setFlags(kind | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    if (ownerSurface && ownerSurface->window && ownerSurface != s) {
      w->setFlags(Qt::Dialog | Qt::FramelessWindowHint);
      w->setTransientParent(ownerSurface->window);
    }
    w->PlaceAsAsked(GeometryOf(s->top));
  });
  ApplyOpacity(top);
  TitleSurfaceWindow(top);
}

void TitleSurfaceWindow(HWND top) {
  WinPtr st = State(top);
  if (!st) return;
  SurfacePtr s;
  {
    QTUI_LOCK;
    s = st->surface;
  }
  if (!s) return;
  // the window system's title is the window's text, as a task bar shows it
  char16_t text[256] = {};
  GetWindowTextW(top, text, 256);
  const QString title = QString::fromUtf16(text);
  RunOnQtThread([s, title] {
    if (s->window && s->window->title() != title) s->window->setTitle(title);
  });
}

void ResizeSurface(HWND top) {
  WinPtr st = State(top);
  if (!st) return;
  QTUI_LOCK;
  SurfacePtr s = st->surface;
  if (!s) return;
  QSize size(std::max<LONG>(1, st->rect.right - st->rect.left), std::max<LONG>(1, st->rect.bottom - st->rect.top));
  if (s->image.size() == size) return;
  QImage next(size, QImage::Format_RGB32);
  next.fill(ToQRgb(GetSysColor(COLOR_3DFACE)));
  {
    QPainter p(&next);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, s->image);
  }
  // the old pixels stay until the DCs over them look at the new ones
  QImage old = std::move(s->image);
  s->image = std::move(next);
  RetargetWindowDCs(top);
}

void ReleaseSurface(const SurfacePtr& s) {
  if (!s) return;
  s->top = nullptr;
  SurfacePtr keep = s;
  RunOnQtThread([keep] {
    delete keep->window;
    keep->window = nullptr;
  });
}

void SyncSurfaceWindow(HWND top) {
  WinPtr st = State(top);
  if (!st) return;
  SurfacePtr s;
  const bool shown = (Style(top) & WS_VISIBLE) != 0;
  const bool minimized = (Style(top) & WS_MINIMIZE) != 0;
  // a maximised window is placed by the window manager, when there is one
  const bool maximized = !minimized && (Style(top) & WS_MAXIMIZE) != 0 && WindowSystemMaximizes();
  QRegion mask;  // the window region shapes the Qt window (empty: none)
  {
    QTUI_LOCK;
    s = st->surface;
    if (st->windowRgn)
      if (auto o = RegionOf(st->windowRgn)) mask = o->rgn.isEmpty() ? QRegion(0, 0, 1, 1) : o->rgn;
  }
  if (!s) return;
  QRect geo = GeometryOf(top);
  RunOnQtThreadNow([s, geo, shown, minimized, maximized, mask] {
    auto* w = static_cast<SurfaceWindow*>(s->window);
    if (!w) return;
    if (!maximized && !minimized) w->SetOverhang(QMargins());
    const QRegion region = mask.isEmpty() ? mask : mask.translated(-w->Shift());
    if (w->mask() != region) w->setMask(region);
    if (w->IconNewsPending(minimized)) return;
    auto differs = [&] {
      const Qt::WindowStates states = w->windowStates();
      return minimized != w->ShownMinimized() || minimized != w->MinimizedAsked() ||
             (!minimized && maximized != ((states & Qt::WindowMaximized) != 0)) || maximized != w->MaximizedAsked() ||
             !w->isVisible();
    };
    const bool maximizedThere = (w->windowStates() & Qt::WindowMaximized) != 0;
    const bool wasMaximized = w->MaximizedAsked() && maximizedThere;
    // back from maximised before the layer's own place is given (a window
    // manager keeps a maximised window's size)
    if (shown && !minimized && !maximized && wasMaximized) w->ShowAsAsked(false, false);
    // a minimised window keeps its place on screen: the window manager
    // iconifies it; a maximised one is where the window manager put it
    if (w->geometry() != geo && !minimized && !maximized) w->PlaceAsAsked(geo);
    if (!shown) {
      if (w->isVisible()) w->hide();
    } else if (differs()) {
      w->ShowAsAsked(minimized, maximized);
    }
    // maximised there already (by the window manager first, or back from its
    // icon): its place becomes the layer's
    if (shown && maximized && maximizedThere && w->geometry() != geo.marginsRemoved(w->Overhang()))
      w->TellPlacement();
  });
}

void EndIconNews(HWND top) {
  WinPtr st = State(top);
  if (!st) return;
  SurfacePtr s;
  {
    QTUI_LOCK;
    s = st->surface;
  }
  if (!s) return;
  RunOnQtThreadNow([s] {
    if (auto* w = static_cast<SurfaceWindow*>(s->window)) w->EndIconNews();
  });
  SyncSurfaceWindow(top);
}

void Present(const SurfacePtr& s, const QRegion& surfaceRgn) {
  if (!s) return;
  QRegion area;
  {
    QTUI_LOCK;
    if (!s->top) return;
    std::lock_guard<std::mutex> g(s->frontLock);
    if (s->front.size() != s->image.size()) {
      s->front = s->image.copy();
      area = QRegion(s->image.rect());
    } else {
      area = surfaceRgn & s->image.rect();
      const int bpp = 4;
      for (const QRect& q : area) {
        for (int y = q.top(); y <= q.bottom(); ++y)
          std::memcpy(s->front.scanLine(y) + q.left() * bpp, s->image.constScanLine(y) + q.left() * bpp,
                      static_cast<size_t>(q.width() * bpp));
      }
    }
    if (!area.isEmpty()) ++s->presents;
    s->pendingPresent |= area;
    if (s->presentQueued) return;
    s->presentQueued = true;
  }
  RunOnQtThread([s] {
    QRegion r;
    {
      QTUI_LOCK;
      r = s->pendingPresent;
      s->pendingPresent = QRegion();
      s->presentQueued = false;
    }
    if (s->window) static_cast<SurfaceWindow*>(s->window)->Flush(r);
  });
}

bool PresentedWhole(const SurfacePtr& s) {
  QTUI_LOCK;
  std::lock_guard<std::mutex> g(s->frontLock);
  return s->front.size() == s->image.size();
}

void PresentWindow(HWND h) {
  WinPtr ts = State(TopLevelOf(h));
  if (!ts) return;
  SurfacePtr s;
  {
    QTUI_LOCK;
    s = ts->surface;
  }
  if (s) Present(s, QRegion(s->image.rect()));
}

void FollowWindowSystemPlacement(HWND top, const RECT& rc, bool maximized) {
  if (!IsWindow(top) || IsIconic(top)) return;
  // a place for the maximised state the layer has left since (or not yet
  // entered) is old news: the next one follows the state it has now
  if (maximized != (IsZoomed(top) && WindowSystemMaximizes())) return;
  RECT want = rc;
  if (maximized) {
    // the window manager's maximised place is the screen's work area: the
    // layer's maximised window reaches beyond it as far as it lays it out
    // (a frame's borders beyond the screen's edges), and that part stays unseen
    RECT full, work{0, 0, 0, 0};
    MINMAXINFO mmi{};
    GetMaximizedRect(top, &full, &mmi);
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const QMargins over(std::max<LONG>(0, work.left - full.left), std::max<LONG>(0, work.top - full.top),
                        std::max<LONG>(0, full.right - work.right), std::max<LONG>(0, full.bottom - work.bottom));
    want = RECT{rc.left - over.left(), rc.top - over.top(), rc.right + over.right(), rc.bottom + over.bottom()};
    WinPtr st = State(top);
    SurfacePtr s;
    if (st) {
      QTUI_LOCK;
      s = st->surface;
    }
    if (s)
      RunOnQtThreadNow([s, over] {
        if (s->window) static_cast<SurfaceWindow*>(s->window)->SetOverhang(over);
      });
  }
  const RECT cur = WindowRectScreen(top);
  if (EqualRect(&cur, &want)) return;
  const bool sized =
      (cur.right - cur.left) != (want.right - want.left) || (cur.bottom - cur.top) != (want.bottom - want.top);
  // sized from outside, a maximised window is a normal one of that size
  // (unless the window manager placed it as maximised)
  if (sized && IsZoomed(top) && !maximized) ChangeStyleBits(top, 0, WS_MAXIMIZE);
  SetWindowPos(top, nullptr, want.left, want.top, want.right - want.left, want.bottom - want.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void RequestSurfaceActivation(HWND top) {
  WinPtr st = State(top);
  if (!st) return;
  SurfacePtr s;
  {
    QTUI_LOCK;
    s = st->surface;
  }
  if (!s) return;
  RunOnQtThread([s] {
    if (s->window && s->window->isVisible() && !s->window->isActive())
      static_cast<SurfaceWindow*>(s->window)->RequestActivation();
  });
}

void ApplyOpacity(HWND top) {
  WinPtr st = State(top);
  if (!st) return;
  SurfacePtr s;
  double opacity = 1.0;
  {
    QTUI_LOCK;
    s = st->surface;
    if ((st->layerFlags & LWA_ALPHA) && (ExStyle(top) & WS_EX_LAYERED)) opacity = st->layerAlpha / 255.0;
  }
  if (!s) return;
  RunOnQtThreadNow([s, opacity] {
    // the offscreen platform has no opacity (and says so for each call)
    if (s->window && QGuiApplication::platformName() != QLatin1String("offscreen") && s->window->opacity() != opacity)
      s->window->setOpacity(opacity);
  });
}

}  // namespace qtui

using namespace qtui;

// ---- layered windows -----------------------------------------------------------------------------------

BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF crKey, BYTE bAlpha, DWORD dwFlags) {
  WinPtr st = State(hwnd);
  if (!st || !(ExStyle(hwnd) & WS_EX_LAYERED)) {
    SetLastError(st ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  {
    QTUI_LOCK;
    st->layerKey = crKey;
    st->layerAlpha = bAlpha;
    st->layerFlags = dwFlags & (LWA_ALPHA | LWA_COLORKEY);
  }
  if (IsTopLevel(hwnd)) ApplyOpacity(hwnd);
  return TRUE;
}

BOOL GetLayeredWindowAttributes(HWND hwnd, COLORREF* pcrKey, BYTE* pbAlpha, DWORD* pdwFlags) {
  WinPtr st = State(hwnd);
  if (!st || !(ExStyle(hwnd) & WS_EX_LAYERED)) return FALSE;
  QTUI_LOCK;
  if (pcrKey) *pcrKey = st->layerKey;
  if (pbAlpha) *pbAlpha = st->layerAlpha;
  if (pdwFlags) *pdwFlags = st->layerFlags;
  return TRUE;
}

BOOL UpdateLayeredWindow(HWND hWnd, HDC, POINT* pptDst, SIZE* psize, HDC hdcSrc, POINT* pptSrc, COLORREF crKey,
                         BLENDFUNCTION* pblend, DWORD dwFlags) {
  WinPtr st = State(hWnd);
  if (!st || !(ExStyle(hWnd) & WS_EX_LAYERED)) return FALSE;
  if (pptDst || psize) {
    RECT wr = WindowRectScreen(hWnd);
    int x = pptDst ? pptDst->x : wr.left, y = pptDst ? pptDst->y : wr.top;
    int w = psize ? psize->cx : wr.right - wr.left, h = psize ? psize->cy : wr.bottom - wr.top;
    SetWindowPos(hWnd, nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  {
    QTUI_LOCK;
    st->layerKey = crKey;
    st->layerAlpha = pblend ? pblend->SourceConstantAlpha : 255;
    st->layerFlags = ((dwFlags & ULW_ALPHA) ? LWA_ALPHA : 0) | ((dwFlags & ULW_COLORKEY) ? LWA_COLORKEY : 0);
  }
  if (hdcSrc) {
    RECT wr = WindowRectScreen(hWnd);
    HDC dc = GetWindowDC(hWnd);
    BitBlt(dc, 0, 0, wr.right - wr.left, wr.bottom - wr.top, hdcSrc, pptSrc ? pptSrc->x : 0, pptSrc ? pptSrc->y : 0,
           SRCCOPY);
    ReleaseDC(hWnd, dc);
  }
  if (IsTopLevel(hWnd)) ApplyOpacity(hWnd);
  return TRUE;
}

BOOL AnimateWindow(HWND hWnd, DWORD, DWORD dwFlags) {
  if (!IsWindow(hWnd)) return FALSE;
  if (dwFlags & AW_HIDE) ShowWindow(hWnd, SW_HIDE);
  else ShowWindow(hWnd, (dwFlags & AW_ACTIVATE) ? SW_SHOW : SW_SHOWNA);
  return TRUE;
}

BOOL FlashWindow(HWND, BOOL) { return FALSE; }

// ---- injection ---------------------------------------------------------------------------------------------

namespace {

Qt::MouseButtons g_injectedButtons;

SurfaceWindow* SurfaceWindowOf(HWND hWnd) {
  WinPtr ts = State(TopLevelOf(hWnd));
  if (!ts) return nullptr;
  QTUI_LOCK;
  return ts->surface ? static_cast<SurfaceWindow*>(ts->surface->window) : nullptr;
}

Qt::KeyboardModifiers CurrentModifiers() {
  Qt::KeyboardModifiers m;
  if (GetAsyncKeyState(VK_SHIFT) & 0x8000) m |= Qt::ShiftModifier;
  if (GetAsyncKeyState(VK_CONTROL) & 0x8000) m |= Qt::ControlModifier;
  if (GetAsyncKeyState(VK_MENU) & 0x8000) m |= Qt::AltModifier;
  return m;
}

template <class F>
BOOL Deliver(HWND hWnd, F make) {
  if (!IsQtThread()) return FALSE;
  SurfaceWindow* w = SurfaceWindowOf(hWnd);
  if (!w) return FALSE;
  make(w);
  return TRUE;
}

}  // namespace

BOOL QtInjectMouse(HWND hWnd, UINT message, POINT pt) {
  return Deliver(hWnd, [&](SurfaceWindow* w) {
    POINT o = WindowOrigin(w->Top());
    o.x += w->Shift().x(), o.y += w->Shift().y();
    QPointF local(pt.x - o.x, pt.y - o.y), global(pt.x, pt.y);
    QEvent::Type type = QEvent::MouseMove;
    Qt::MouseButton button = Qt::NoButton;
    switch (message) {
      case WM_LBUTTONDOWN: type = QEvent::MouseButtonPress, button = Qt::LeftButton; break;
      case WM_LBUTTONUP: type = QEvent::MouseButtonRelease, button = Qt::LeftButton; break;
      case WM_RBUTTONDOWN: type = QEvent::MouseButtonPress, button = Qt::RightButton; break;
      case WM_RBUTTONUP: type = QEvent::MouseButtonRelease, button = Qt::RightButton; break;
      case WM_MBUTTONDOWN: type = QEvent::MouseButtonPress, button = Qt::MiddleButton; break;
      case WM_MBUTTONUP: type = QEvent::MouseButtonRelease, button = Qt::MiddleButton; break;
      default: break;
    }
    if (type == QEvent::MouseButtonPress) g_injectedButtons |= button;
    if (type == QEvent::MouseButtonRelease) g_injectedButtons &= ~Qt::MouseButtons(button);
    QMouseEvent e(type, local, local, global, button, g_injectedButtons, CurrentModifiers(),
                  QPointingDevice::primaryPointingDevice());
    QCoreApplication::sendEvent(w, &e);
  });
}

BOOL QtInjectMouseWheel(HWND hWnd, POINT pt, int delta, BOOL horizontal) {
  return Deliver(hWnd, [&](SurfaceWindow* w) {
    POINT o = WindowOrigin(w->Top());
    o.x += w->Shift().x(), o.y += w->Shift().y();
    QPointF local(pt.x - o.x, pt.y - o.y), global(pt.x, pt.y);
    QPoint angle = horizontal ? QPoint(delta, 0) : QPoint(0, delta);
    QWheelEvent e(local, global, QPoint(), angle, g_injectedButtons, CurrentModifiers(), Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w, &e);
  });
}

BOOL QtInjectMouseLeave(HWND hWnd) {
  return Deliver(hWnd, [&](SurfaceWindow* w) {
    QEvent e(QEvent::Leave);
    QCoreApplication::sendEvent(w, &e);
  });
}

BOOL QtInjectKey(HWND hWnd, UINT vk, BOOL down, LPCWSTR text, BOOL autoRepeat) {
  return Deliver(hWnd, [&](SurfaceWindow* w) {
    int key = QtKeyFromVk(vk);
    Qt::KeyboardModifiers mods = CurrentModifiers();
    if ((vk >= VK_NUMPAD0 && vk <= VK_DIVIDE)) mods |= Qt::KeypadModifier;
    bool shift = (GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0;
    if (vk == VK_SHIFT) shift = down;
    QString t;
    if (text) t = QString::fromUtf16(text);
    else if (!(mods & (Qt::ControlModifier | Qt::AltModifier)))
      t = QString::fromStdU16String(UsLayoutText(vk, shift, (GetKeyState(VK_CAPITAL) & 1) != 0));
    QKeyEvent e(down ? QEvent::KeyPress : QEvent::KeyRelease, key, mods, 0, 0, 0, t, autoRepeat != FALSE);
    QCoreApplication::sendEvent(w, &e);
  });
}

BOOL QtInjectInputMethodText(HWND hWnd, LPCWSTR text) {
  return Deliver(hWnd, [&](SurfaceWindow* w) {
    QInputMethodEvent e;
    e.setCommitString(QString::fromUtf16(text ? text : u""));
    QCoreApplication::sendEvent(w, &e);
  });
}
