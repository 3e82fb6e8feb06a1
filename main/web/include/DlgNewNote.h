// The note editor: a modal dialog that writes a new investment-diary note or
// changes one, on a copy of the note that goes back to the caller only when
// the user confirms. It never touches the store. UI thread only.
#pragma once

#include "DialogEx.h"
#include "UserNoteMap.h"

class CDlgNewNote : public CDialogEx {
 public:
  enum {
    IDD = 509,
    kTitleId = 1340,
    kFirstWeatherId = 1341,
    kLastWeatherId = 1344,
    kDateId = 1346,
    kContentId = 1167,
  };
  explicit CDlgNewNote(const T_UserNoteInfo& note, CWnd* pParent = nullptr);

  const T_UserNoteInfo& GetNote() const { return m_Note; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  // The message, then the box focused with all its text selected.
  void Refuse(UINT nBoxId, const CString& StrText);

  T_UserNoteInfo m_Note;
};

// Runs the editor over the main frame on a copy of the note; on "确定" the
// edited note replaces the caller's and the result is true.
bool EditUserNote(T_UserNoteInfo& note);
