// The whole non-GUI platform surface in one include.
#pragma once

#include "WinDef.h"
#include "Clock.h"
// text, geometry, containers, time
#include "Geometry.h"
#include "WideString.h"
#include "AfxString.h"
#include "AfxObject.h"
#include "Containers.h"
#include "AfxTime.h"
// system: errors, code pages, files, ini files, registry, libraries, sockets
#include "LastError.h"
#include "CodePage.h"
#include "FileSystem.h"
#include "AfxFile.h"
#include "AfxArchive.h"
#include "Profile.h"
#include "Registry.h"
#include "Library.h"
#include "Sockets.h"
// kernel objects, synchronisation, threads, the message core
#include "KernelObject.h"
#include "Sync.h"
#include "Threads.h"
#include "WinMessages.h"
#include "MessageCore.h"
