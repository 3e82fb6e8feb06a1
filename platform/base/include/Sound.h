// PlaySound over ALSA: WAV files (PCM or float), one sound at a time on a
// worker thread. The output device is QTERM_SOUND_DEVICE (an ALSA PCM name),
// else "default". FALSE: no such file, not a WAV it can play, no device, or
// SND_NOSTOP while a sound plays. A null sound stops the one playing.
#pragma once

#include "WinDef.h"

#define SND_SYNC 0x0000
#define SND_ASYNC 0x0001
#define SND_NODEFAULT 0x0002
#define SND_MEMORY 0x0004
#define SND_LOOP 0x0008
#define SND_NOSTOP 0x0010
#define SND_PURGE 0x0040
#define SND_FILENAME 0x00020000

BOOL PlaySoundW(LPCWSTR pszSound, HMODULE hmod, DWORD fdwSound);
#define PlaySound PlaySoundW
