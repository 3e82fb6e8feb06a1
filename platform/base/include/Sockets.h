// Winsock-shaped sockets over BSD sockets.
//
// SOCKET is the descriptor widened to UINT_PTR; the BSD calls take it as they
// are (socket, bind, listen, recv, inet_addr, htons, getaddrinfo, ...). The
// calls whose Winsock form differs are overloaded for SOCKET arguments:
//   - send/sendto never raise SIGPIPE (MSG_NOSIGNAL): a closed peer is
//     WSAECONNRESET, not the end of the process;
//   - connect remembers a connection in progress, so that select reports a
//     failed non-blocking connect in exceptfds and not as writable, as Winsock
//     does; getsockopt(SO_ERROR) gives the WSAE code of the failure;
//   - accept/getsockname/getpeername/getsockopt/setsockopt/recvfrom take the
//     int lengths of Winsock; SO_RCVTIMEO/SO_SNDTIMEO take DWORD milliseconds;
//   - gethostbyname keeps its result per thread (as Winsock does).
// WSAGetLastError maps errno to the WSAE codes (EINPROGRESS of a non-blocking
// connect is WSAEWOULDBLOCK, as Winsock reports it).
//
// fd_set is Winsock's (a count and an array of sockets, FD_SETSIZE 64 of
// them), so sockets of any descriptor number work with select, which runs over
// poll. This header therefore names `fd_set` as a macro: include C headers that
// use the BSD fd_set in their interfaces (curl_multi_fdset) before it, and do
// not pass this fd_set to them.
#pragma once

#include "LastError.h"
#include "WinDef.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/types.h>
#include <unistd.h>

typedef UINT_PTR SOCKET;
#define INVALID_SOCKET ((SOCKET)(~0))
#define SOCKET_ERROR (-1)

typedef struct sockaddr SOCKADDR, *PSOCKADDR, *LPSOCKADDR;
typedef struct sockaddr_in SOCKADDR_IN, *PSOCKADDR_IN, *LPSOCKADDR_IN;
typedef struct sockaddr_storage SOCKADDR_STORAGE;
typedef struct in_addr IN_ADDR, *PIN_ADDR, *LPIN_ADDR;
typedef struct hostent HOSTENT, *PHOSTENT, *LPHOSTENT;
typedef struct linger LINGER;
typedef struct timeval TIMEVAL;
typedef struct addrinfo ADDRINFOA, *PADDRINFOA;

#define SD_RECEIVE 0
#define SD_SEND 1
#define SD_BOTH 2

// ---- start-up -----------------------------------------------------------------------
#define WSADESCRIPTION_LEN 256
#define WSASYS_STATUS_LEN 128
typedef struct WSAData {
  WORD wVersion;
  WORD wHighVersion;
  char szDescription[WSADESCRIPTION_LEN + 1];
  char szSystemStatus[WSASYS_STATUS_LEN + 1];
  unsigned short iMaxSockets;
  unsigned short iMaxUdpDg;
  char* lpVendorInfo;
} WSADATA, *LPWSADATA;

// Nothing to start: both return 0 (WSAStartup fills lpWSAData).
int WSAStartup(WORD wVersionRequested, LPWSADATA lpWSAData);
int WSACleanup();

// ---- errors -----------------------------------------------------------------------------
#define WSABASEERR 10000
#define WSAEINTR 10004
#define WSAEBADF 10009
#define WSAEACCES 10013
#define WSAEFAULT 10014
#define WSAEINVAL 10022
#define WSAEMFILE 10024
#define WSAEWOULDBLOCK 10035
#define WSAEINPROGRESS 10036
#define WSAEALREADY 10037
#define WSAENOTSOCK 10038
#define WSAEDESTADDRREQ 10039
#define WSAEMSGSIZE 10040
#define WSAEPROTOTYPE 10041
#define WSAENOPROTOOPT 10042
#define WSAEPROTONOSUPPORT 10043
#define WSAESOCKTNOSUPPORT 10044
#define WSAEOPNOTSUPP 10045
#define WSAEPFNOSUPPORT 10046
#define WSAEAFNOSUPPORT 10047
#define WSAEADDRINUSE 10048
#define WSAEADDRNOTAVAIL 10049
#define WSAENETDOWN 10050
#define WSAENETUNREACH 10051
#define WSAENETRESET 10052
#define WSAECONNABORTED 10053
#define WSAECONNRESET 10054
#define WSAENOBUFS 10055
#define WSAEISCONN 10056
#define WSAENOTCONN 10057
#define WSAESHUTDOWN 10058
#define WSAETOOMANYREFS 10059
#define WSAETIMEDOUT 10060
#define WSAECONNREFUSED 10061
#define WSAELOOP 10062
#define WSAENAMETOOLONG 10063
#define WSAEHOSTDOWN 10064
#define WSAEHOSTUNREACH 10065
#define WSAENOTEMPTY 10066
#define WSASYSNOTREADY 10091
#define WSAVERNOTSUPPORTED 10092
#define WSANOTINITIALISED 10093
#define WSAHOST_NOT_FOUND 11001
#define WSATRY_AGAIN 11002
#define WSANO_RECOVERY 11003
#define WSANO_DATA 11004

// The error of the thread's last failed socket call (from errno unless set
// by WSASetLastError since).
int WSAGetLastError();
void WSASetLastError(int iError);

namespace qtsock {
// The WSAE code for an errno value (0 for 0).
int WsaErrorFromErrno(int err);
}  // namespace qtsock

// ---- the Winsock calls --------------------------------------------------------------------
int closesocket(SOCKET s);
// FIONBIO (non-zero *argp: non-blocking) and FIONREAD (bytes readable).
int ioctlsocket(SOCKET s, long cmd, u_long* argp);

int connect(SOCKET s, const struct sockaddr* name, int namelen);
SOCKET accept(SOCKET s, struct sockaddr* addr, int* addrlen);
int send(SOCKET s, const void* buf, int len, int flags);
int sendto(SOCKET s, const void* buf, int len, int flags, const struct sockaddr* to, int tolen);
int recvfrom(SOCKET s, void* buf, int len, int flags, struct sockaddr* from, int* fromlen);
int getsockname(SOCKET s, struct sockaddr* name, int* namelen);
int getpeername(SOCKET s, struct sockaddr* name, int* namelen);
int getsockopt(SOCKET s, int level, int optname, void* optval, int* optlen);
int setsockopt(SOCKET s, int level, int optname, const void* optval, int optlen);

struct hostent* qtsock_gethostbyname(const char* name);
#define gethostbyname qtsock_gethostbyname

// ---- Winsock's fd_set and select ---------------------------------------------------------------
#undef FD_SETSIZE
#define FD_SETSIZE 64
typedef struct qt_fd_set {
  u_int fd_count;
  SOCKET fd_array[FD_SETSIZE];
} qt_fd_set;
#define fd_set qt_fd_set

int qtsock_FdIsSet(SOCKET s, const qt_fd_set* set);
void qtsock_FdSet(SOCKET s, qt_fd_set* set);  // ignored when the set is full
void qtsock_FdClr(SOCKET s, qt_fd_set* set);

#undef FD_ZERO
#undef FD_SET
#undef FD_CLR
#undef FD_ISSET
#define FD_ZERO(set) (((qt_fd_set*)(set))->fd_count = 0)
#define FD_SET(fd, set) qtsock_FdSet((SOCKET)(fd), (set))
#define FD_CLR(fd, set) qtsock_FdClr((SOCKET)(fd), (set))
#define FD_ISSET(fd, set) qtsock_FdIsSet((SOCKET)(fd), (set))

// nfds is ignored; the sets keep the sockets that are ready. Returns the number
// of ready entries, 0 on time-out, SOCKET_ERROR (WSAEINVAL when no set holds a
// socket, WSAENOTSOCK for a descriptor that is not open).
int select(int nfds, qt_fd_set* readfds, qt_fd_set* writefds, qt_fd_set* exceptfds, const struct timeval* timeout);
