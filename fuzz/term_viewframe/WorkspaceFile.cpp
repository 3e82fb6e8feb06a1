// A workspace file (.wsp) of any bytes: what the reader takes (placement, face
// range, name, version, read-only mark and the child frames in build order) is
// written back as the frame writes it, from the top frame down with new z
// values, and read again to the same workspace.
#include <tinyxml.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "CodePage.h"
#include "FuzzInput.h"
#include "FuzzReach.h"
#include "WorkspaceFile.h"

namespace {

// The text a save gives for what was read from the file at path: the frames
// built last are on top, and the top one is written first as z 0.
CString SavedText(const std::string& path, const T_WorkspaceContent& content) {
  std::vector<CString> frames;
  for (size_t i = content.aChildFrames.size(); i-- > 0;) {
    TiXmlElement frame(*content.aChildFrames[i]);
    frame.SetAttribute("zindex", static_cast<int>(frames.size()));
    TiXmlPrinter printer;
    printer.SetStreamPrinting();
    frame.Accept(&printer);
    frames.push_back(qtstr::FromUtf8(printer.CStr()));
  }
  const int range = content.iFaceEffectRange;
  return CWorkspaceFile::BuildText(GetWorkspaceVersion(path.c_str()), GetWorkspaceShowName(path.c_str()),
                                   IsWorkspaceReadOnly(path.c_str()) != FALSE, content.Placement,
                                   content.bHasFaceEffectRange ? &range : nullptr, frames);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (size_t(1) << 20)) return 0;
  static const std::string path = "/tmp/fuzz_workspace_" + std::to_string(getpid()) + ".wsp";
  static const std::string again = "/tmp/fuzz_workspace_" + std::to_string(getpid()) + "_again.wsp";
  if (!WriteInputFile(path, data, size)) return 0;
  TiXmlDocument doc;
  T_WorkspaceContent read;
  if (!CWorkspaceFile::Read(path.c_str(), doc, read)) return 0;
  FuzzReached();
  // the frame writes a child frame from its own state, never bytes it could not hold: an
  // element that is no UTF-8 (two names that both become U+FFFD) is no text the frame writes
  for (const TiXmlElement* e : read.aChildFrames) {
    TiXmlPrinter printer;
    printer.SetStreamPrinting();
    e->Accept(&printer);
    const std::string printed = printer.CStr();
    if (qtstr::ToUtf8(qtstr::FromUtf8(printed)) != printed) return 0;
  }
  const CString text = SavedText(path, read);
  if (!SaveUtf8TextFile(again.c_str(), text)) std::abort();
  TiXmlDocument docAgain;
  T_WorkspaceContent back;
  if (!CWorkspaceFile::Read(again.c_str(), docAgain, back) || back.aChildFrames.size() != read.aChildFrames.size() ||
      SavedText(again, back) != text)
    std::abort();
  std::remove(again.c_str());
  std::remove(path.c_str());
  return 0;
}
