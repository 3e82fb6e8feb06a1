/*
 * Carries a numbered window message between processes through Unix datagram sockets kept in one
 * folder per user. Start binds a socket named after the message name and the process id, and its
 * thread turns valid packets into PostMessageW calls. BroadcastLoaderMessage walks the same folder
 * and sends one packet to sockets with the matching name prefix, leaving out its own. Start also
 * records the name under the message id, so a later broadcast in that process finds the right
 * prefix; other ids fall back to LoaderMessageName.
 */
#include "LoaderMessage.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>

#include "MessageCore.h"
#include "UpdateCommon.h"

namespace {

std::mutex g_lmNamesLock;
std::map<UINT, CString>& LmNames() {
  static std::map<UINT, CString> names;
  return names;
}

struct LmPacket {
  char magic[4];
  uint32_t pid;
  uint64_t wParam;
};

// The path must be shorter than sun_path, because the zeroed byte after it is what ends the
// string.
bool LmAddress(const std::string& path, sockaddr_un* addr) {
  std::memset(addr, 0, sizeof *addr);
  addr->sun_family = AF_UNIX;
  if (path.size() >= sizeof addr->sun_path) return false;
  std::memcpy(addr->sun_path, path.c_str(), path.size());
  return true;
}

}  // namespace

std::string BroadcastSocketFolder() {
  std::string base;
  if (const char* x = std::getenv("XDG_RUNTIME_DIR"); x && x[0] == '/') {
    base = x;
  } else {
    base = "/tmp/quoteterm-" + std::to_string(::getuid());
    ::mkdir(base.c_str(), 0700);
  }
  const std::string dir = base + "/qterm-broadcast";
  ::mkdir(dir.c_str(), 0700);
  return dir;
}

bool CLoaderMessageListener::Start(const CString& name, HWND hwnd, UINT id) {
  Stop();
  if (name.IsEmpty() || !hwnd || !id) return false;
  {
    std::lock_guard<std::mutex> g(g_lmNamesLock);
    LmNames()[id] = name;
  }
  m_path = BroadcastSocketFolder() + "/" + qtstr::ToUtf8(name) + "." + std::to_string(::getpid());
  sockaddr_un addr{};
  if (!LmAddress(m_path, &addr)) return false;
  m_fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (m_fd < 0) return false;
  ::unlink(m_path.c_str());
  if (::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(m_fd);
    m_fd = -1;
    return false;
  }
  m_hWnd = hwnd;
  m_nId = id;
  m_bStop = false;
  m_thread = std::thread([this] { Run(); });
  return true;
}

// The thread is joined before the descriptor is closed, so Run never polls a closed or reused
// number. Run sees the flag after at most one 50 ms poll without traffic. Repeated calls do no
// harm, which lets Start begin with one.
void CLoaderMessageListener::Stop() {
  m_bStop = true;
  if (m_thread.joinable()) m_thread.join();
  if (m_fd >= 0) {
    ::close(m_fd);
    m_fd = -1;
    ::unlink(m_path.c_str());
  }
}

void CLoaderMessageListener::Run() {
  while (!m_bStop) {
    pollfd p{m_fd, POLLIN, 0};
    if (::poll(&p, 1, 50) <= 0) continue;
    LmPacket packet{};
    const ssize_t n = ::recv(m_fd, &packet, sizeof packet, 0);
    if (n != static_cast<ssize_t>(sizeof packet) || std::memcmp(packet.magic, "QTLM", 4) != 0) continue;
    PostMessageW(m_hWnd, m_nId, static_cast<WPARAM>(packet.wParam), 0);
  }
}

void BroadcastLoaderMessage(UINT id, WPARAM wParam) {
  if (id == 0) return;
  CString name;
  {
    std::lock_guard<std::mutex> g(g_lmNamesLock);
    auto it = LmNames().find(id);
    if (it != LmNames().end()) name = it->second;
  }
  if (name.IsEmpty()) name = LoaderMessageName();
  const std::string prefix = qtstr::ToUtf8(name) + ".";
  const std::string own = prefix + std::to_string(::getpid());
  const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  LmPacket packet{{'Q', 'T', 'L', 'M'}, static_cast<uint32_t>(::getpid()), static_cast<uint64_t>(wParam)};
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(BroadcastSocketFolder(), ec)) {
    const std::string file = e.path().filename().string();
    if (file.compare(0, prefix.size(), prefix) != 0 || file == own) continue;  // ignore the current task
    sockaddr_un addr{};
    if (!LmAddress(e.path().string(), &addr)) continue;
    // MSG_DONTWAIT drops the packet for a listener whose queue is full instead of holding up the
    // sender.
    if (::sendto(fd, &packet, sizeof packet, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&addr), sizeof addr) < 0 &&
        errno == ECONNREFUSED)
      ::unlink(e.path().c_str());  // a listener that has gone
  }
  ::close(fd);
}
