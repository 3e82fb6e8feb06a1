// The program's version record: the fixed file-version record (signature
// 0xFEEF04BD) and the "FileVersion" text, in an ELF section of their own that
// CModuleVersion reads back from the file.
#include <cstdint>

#ifndef QT_VER0
#define QT_VER0 1
#define QT_VER1 0
#define QT_VER2 0
#define QT_VER3 0
#endif

#define QT_STR2(x) #x
#define QT_STR(x) QT_STR2(x)

namespace {
struct QtVersionRecordImage {
  char magic[8];
  uint32_t fixed[13];
  char fileVersion[32];
};
}  // namespace

extern "C" {
__attribute__((used, section(".qtversion"), aligned(4))) const QtVersionRecordImage g_qtVersionRecord = {
    {'Q', 'T', 'V', 'E', 'R', 'R', 'E', 'C'},
    {0xFEEF04BDu, 0x00010000u, (QT_VER0 << 16) | QT_VER1, (QT_VER2 << 16) | QT_VER3, (QT_VER0 << 16) | QT_VER1,
     (QT_VER2 << 16) | QT_VER3, 0x3Fu, 0u, 0x40004u, 1u, 0u, 0u, 0u},
    QT_STR(QT_VER0) "." QT_STR(QT_VER1) "." QT_STR(QT_VER2) "." QT_STR(QT_VER3)};
}
