// The person-list pane's room element: it hosts the lobby's person-list control, hands it the head
// pictures and the colours, passes the rows on, and keeps an owner-drawn popup menu (which nothing
// shows).
#pragma once

#include "platform/com/ComPtr.h"
#include "platform/lobby/LobbyControls.h"
#include "platform/mfc/ImageList.h"
#include "social/ControlCall.h"
#include "social/GameMenu.h"
#include "social/HeadPictureLibrary.h"
#include "social/LobbyControlImp.h"

struct PersonRecord;

class CPexPersonListImp : public CLobbyControlImp {
 public:
  CPexPersonListImp() = default;
  ~CPexPersonListImp() override;

  void Initialize() override;
  void Refresh() override;
  BOOL Create(CWnd* parent, CWnd* owner) override;

  virtual HeadPictureLibrary& GetListSettings() = 0;
  virtual void OnCreated() = 0;
  virtual void NotifyCreated() { OnCreated(); }
  virtual void SetMe(PersonRecord* record);
  virtual void AddPerson(PersonRecord* record);
  virtual void RemovePerson(PersonRecord* record);
  virtual void Redraw();
  virtual void AddColumn(ColumnInfo* column);
  virtual void ResetColumns();
  virtual void RemoveAll();
  virtual void LoadPopupMenu(UINT id);
  // Not called by the program: the menu at a screen point for a row.
  virtual void ShowPopupMenu(PersonRecord* record, POINT screen);

  PersonListControl* GetControl() const { return m_pControl; }
  CGameMenu& GetPopupMenu() { return m_PopupMenu; }
  CImageList& GetHeadImages() { return m_HeadImages; }
  // Runs control calls; a failure (a COM error) costs only that call.
  template <class F>
  void CallControl(F&& call) {
    CallLobbyControl(m_pControl.p(), IID_PersonListControl, "person list control", call);
  }

 protected:
  CComPtr<PersonListControl> m_pControl;
  PersonRecord* m_pMe = nullptr;
  CImageList m_HeadImages;
  CImageList m_StateImages;
  CMenu m_Menu;
  CGameMenu m_PopupMenu;
};

class CTablePersonListImp : public CPexPersonListImp {
 public:
  bool CreateControl(CWnd* parent) override;
  HeadPictureLibrary& GetListSettings() override { return GetHeadPictureLibrary(); }
  void OnCreated() override {}
};
