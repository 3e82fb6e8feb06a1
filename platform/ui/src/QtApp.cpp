// The process's QGuiApplication, made on first use, and the screen the
// metrics report.
#include "GdiInternal.h"

#include <QGuiApplication>
#include <QScreen>

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <system_error>

namespace qtui {

namespace {
std::mutex& AppLock() {
  static std::mutex m;
  return m;
}
QSize g_screenOverride;
}  // namespace

void EnsureGuiApp() {
  if (QCoreApplication::instance()) return;
  std::lock_guard<std::mutex> g(AppLock());
  if (QCoreApplication::instance()) return;
  // Headless tools and tests have no display: draw offscreen then.
  if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // The terminal's own font aliases ("宋体", "Arial", ...): the fonts.conf
  // built beside the program folder, unless one is chosen already.
  if (!std::getenv("FONTCONFIG_FILE")) {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
      for (auto dir : {exe.parent_path() / "fonts", exe.parent_path().parent_path() / "fonts"}) {
        auto conf = dir / "fonts.conf";
        if (std::filesystem::exists(conf, ec)) {
          setenv("FONTCONFIG_FILE", conf.c_str(), 0);
          break;
        }
      }
    }
  }
  static int argc = 1;
  static char arg0[] = "quoteterm";
  static char* argv[] = {arg0, nullptr};
  // A library of the process that needs a richer application (the embedded
  // browser's widgets) exports its maker; static objects may come here before
  // that library's own start-up code has run, so it is looked up by name.
  using Maker = QGuiApplication* (*)(int&, char**);
  Maker maker = nullptr;
  if (void* symbol = ::dlsym(RTLD_DEFAULT, "QtermMakeApplication")) std::memcpy(&maker, &symbol, sizeof maker);
  if (maker)
    maker(argc, argv);  // lives for the process
  else
    new QGuiApplication(argc, argv);
}

QSize ScreenSize() {
  if (g_screenOverride.isValid()) return g_screenOverride;
  EnsureGuiApp();
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    if (QScreen* s = app->primaryScreen()) return s->geometry().size();
  return QSize(1600, 900);
}

QRect WorkArea() {
  if (g_screenOverride.isValid()) return QRect(QPoint(0, 0), g_screenOverride);
  EnsureGuiApp();
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    if (QScreen* s = app->primaryScreen()) return s->availableGeometry();
  return QRect(QPoint(0, 0), ScreenSize());
}

QImage& DesktopSurface() {
  static QImage* img = [] {
    QSize s = ScreenSize();
    auto* i = new QImage(s, QImage::Format_RGB32);
    i->fill(ToQRgb(0x808000));
    return i;
  }();
  return *img;
}

}  // namespace qtui

void QtSetScreenSize(int cx, int cy) {
  qtui::g_screenOverride = cx > 0 && cy > 0 ? QSize(cx, cy) : QSize();
}
