// The person-list pane of the game window (child IDC_INFOPANE of the main view): it hosts the lobby's
// person-list control, fills it from the server's person messages, keeps the players' scores after
// a result, hands avatar data on, and puts a chosen person's name into the chat input.
#pragma once

#include "platform/mfc/OleControlSite.h"
#include "platform/mfc/Wnd.h"
#include "social/GameMessagePane.h"
#include "social/PexPersonListImp.h"

class CBaseGameinfoView : public CGameMessagePane {
 public:
  CBaseGameinfoView();
  ~CBaseGameinfoView() override = default;

  CTablePersonListImp& GetListImp() { return m_ListImp; }
  CEventSinkMap* GetEventSinkMap() override { return &m_EventSinks; }
  // The eight columns: a negative index for any other number.
  static void GetColumnInfo(int index, ColumnInfo* column);

  void AddPerson(PersonRecord* record) { m_ListImp.AddPerson(record); }
  void UpdatePerson(PersonRecord* record);

 protected:
  int OnCreate(LPCREATESTRUCT cs) override;
  void OnSize(UINT type, int cx, int cy) override;

  void OnListEvent1(INT_PTR) {}
  void OnListEvent2(INT_PTR) {}
  void OnPersonChosen(PersonRecord* record);

 private:
  void OnGameMessage(WORD type, const BYTE* body, DWORD length) override;
  void OnResult(const BYTE* body, DWORD length);
  void OnUserLeave(const BYTE* body, DWORD length);
  void OnUserList(const BYTE* body, DWORD length);
  void OnUserEnter(const BYTE* body, DWORD length);
  void OnAvatarList(const BYTE* body, DWORD length);
  // Adds the person of a received record to the table and shows the record that holds them.
  void AddReceived(const BYTE* record);
  void MarkMe();

  CTablePersonListImp m_ListImp;
  CEventSinkMap m_EventSinks;
};
