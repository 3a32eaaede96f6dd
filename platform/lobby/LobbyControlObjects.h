// The lobby controls' COM objects and their class factory (LobbyControls.h names what they do).
// Test doubles derive from them to record the calls they get.
#pragma once

#include <cstring>

#include "platform/com/ComApi.h"
#include "platform/lobby/ChatCtrlWnd.h"
#include "platform/lobby/LobbyControlObject.h"
#include "platform/lobby/LobbyControls.h"
#include "platform/lobby/PersonListWnd.h"

// Calls that need the widget fail while it does not exist (before the container made it, or after
// its window went).
inline constexpr HRESULT kNoWindow = E_UNEXPECTED;

// The implemented methods share one order: null arguments give E_POINTER first, then a missing
// widget gives kNoWindow, and otherwise the call is forwarded and S_OK returned. A null text
// therefore gives E_POINTER even when there is no window. The using lines below make the base's
// protected Fire and Wnd public, so code outside the class can raise events and reach the widget.
class CLobbyChat : public CLobbyControlObject<ChatControl, CChatCtrlWnd> {
 public:
  CLobbyChat() : CLobbyControlObject(IID_ChatControl, DIID_ChatControlEvents) {}
  using CLobbyControlObject::Fire;
  using CLobbyControlObject::Wnd;

  // Any nonzero `ownLine` counts as true, so -1 and 1 both mark the line as the user's own.
  HRESULT AddLine(ChatInfo* info, long ownLine, LPCSTR text) override {
    if (!info || !text) return E_POINTER;
    if (!Wnd()) return kNoWindow;
    Wnd()->AddLine(*info, ownLine != 0, text);
    return S_OK;
  }
  HRESULT SetStyle(long style) override {
    if (!Wnd()) return kNoWindow;
    Wnd()->SetStyle(style);
    return S_OK;
  }
  HRESULT SetBackColor(long color) override {
    if (!Wnd()) return kNoWindow;
    Wnd()->SetBackColor(static_cast<COLORREF>(color));
    return S_OK;
  }
  HRESULT AddLinkLine(ChatInfo* info, LPCSTR link, LPCSTR text) override {
    if (!info || !link || !text) return E_POINTER;
    if (!Wnd()) return kNoWindow;
    Wnd()->AddLinkLine(*info, link, text);
    return S_OK;
  }
  HRESULT InsertInputText(LPCSTR text) override {
    if (!text) return E_POINTER;
    if (!Wnd()) return kNoWindow;
    Wnd()->InsertInputText(text);
    return S_OK;
  }
  // The second argument is accepted and ignored.
  HRESULT AddActionLine(ChatActionLine* line, long) override {
    if (!line) return E_POINTER;
    if (!Wnd()) return kNoWindow;
    Wnd()->AddActionLine(*line);
    return S_OK;
  }
  // These stubs override pure virtual methods, without which the class could not be instantiated.
  // A caller's position in the table comes from the declaration order in ChatControl, not from the
  // order here: AddActionLine stands above Method7 in this class and is still position 39. Giving
  // a stub a body is harmless to callers, but moving or removing a declaration in the interface
  // shifts every later position.
  HRESULT Method7() override { return E_NOTIMPL; }
  HRESULT Method8() override { return E_NOTIMPL; }
  HRESULT Method9() override { return E_NOTIMPL; }
  HRESULT Method10() override { return E_NOTIMPL; }
  HRESULT Method12() override { return E_NOTIMPL; }
  HRESULT Method13() override { return E_NOTIMPL; }
  HRESULT Method14() override { return E_NOTIMPL; }
  HRESULT Method15() override { return E_NOTIMPL; }
  HRESULT Method17() override { return E_NOTIMPL; }
  HRESULT Method20() override { return E_NOTIMPL; }
  HRESULT Method21() override { return E_NOTIMPL; }
  HRESULT Method23() override { return E_NOTIMPL; }
  HRESULT Method24() override { return E_NOTIMPL; }
  HRESULT Method25() override { return E_NOTIMPL; }
  HRESULT Method26() override { return E_NOTIMPL; }
  HRESULT Method27() override { return E_NOTIMPL; }
  HRESULT Method28() override { return E_NOTIMPL; }
  HRESULT Method29() override { return E_NOTIMPL; }
  HRESULT Method30() override { return E_NOTIMPL; }
  HRESULT Method31() override { return E_NOTIMPL; }
  HRESULT Method32() override { return E_NOTIMPL; }
  HRESULT Method33() override { return E_NOTIMPL; }
  HRESULT Method34() override { return E_NOTIMPL; }
  HRESULT Method35() override { return E_NOTIMPL; }
  HRESULT Method36() override { return E_NOTIMPL; }
  HRESULT Method37() override { return E_NOTIMPL; }
  HRESULT Method38() override { return E_NOTIMPL; }
};

// Calls that need the widget go through With, which supplies the window check and the result code.
// Pointer checks that a method needs come before With, so they win over kNoWindow.
class CLobbyPersonList : public CLobbyControlObject<PersonListControl, CPersonListWnd> {
 public:
  CLobbyPersonList() : CLobbyControlObject(IID_PersonListControl, DIID_PersonListEvents) {}
  using CLobbyControlObject::Fire;
  using CLobbyControlObject::Wnd;

  // Both handles are passed on, but the widget keeps `heads` and ignores `states`.
  HRESULT SetImageLists(HIMAGELIST heads, HIMAGELIST states) override {
    return With([&](CPersonListWnd& w) { w.SetImageLists(heads, states); });
  }
  HRESULT AddPerson(void* record) override {
    if (!record) return E_POINTER;
    return With([&](CPersonListWnd& w) { w.AddPerson(record); });
  }
  // This and the six other colour setters write one field of the widget's Colors and then call its
  // Redraw. That Redraw also reads every listed record again and sorts the rows, so a record must
  // be removed from the list before its memory goes, even if only a colour is changed afterwards.
  HRESULT SetBackColor(COLORREF c) override {
    return With([&](CPersonListWnd& w) {
      w.GetColors().back = c;
      w.Redraw();
    });
  }
  HRESULT SetSelfBackColor(COLORREF c) override {
    return With([&](CPersonListWnd& w) {
      w.GetColors().self = c;
      w.Redraw();
    });
  }
  HRESULT SetAccentColor(COLORREF c) override {
    return With([&](CPersonListWnd& w) {
      w.GetColors().accent = c;
      w.Redraw();
    });
  }
  HRESULT SetAltAccentColor(COLORREF c) override {
    return With([&](CPersonListWnd& w) {
      w.GetColors().altAccent = c;
      w.Redraw();
    });
  }
  HRESULT SetSelectBackColor(COLORREF c) override {
    return With([&](CPersonListWnd& w) {
      w.GetColors().selectBack = c;
      w.Redraw();
    });
  }
  HRESULT SetSelectTextColor(COLORREF c) override {
    return With([&](CPersonListWnd& w) {
      w.GetColors().selectText = c;
      w.Redraw();
    });
  }
  HRESULT SetTextColor(COLORREF c) override {
    return With([&](CPersonListWnd& w) {
      w.GetColors().text = c;
      w.Redraw();
    });
  }
  HRESULT Redraw() override {
    return With([](CPersonListWnd& w) { w.Redraw(); });
  }
  // Null is accepted here and means that no row is drawn as the local user's.
  HRESULT SetMySelf(void* record) override {
    return With([&](CPersonListWnd& w) { w.SetMySelf(record); });
  }
  // A record that is not in the list, null included, removes no row and still gives S_OK.
  HRESULT RemovePerson(void* record) override {
    return With([&](CPersonListWnd& w) { w.RemovePerson(record); });
  }
  // The widget copies the title and the field number, so the caller may free `column` after the
  // call.
  HRESULT AddColumn(ColumnInfo* column) override {
    if (!column) return E_POINTER;
    return With([&](CPersonListWnd& w) { w.AddColumn(*column); });
  }
  HRESULT ResetColumns() override {
    return With([](CPersonListWnd& w) { w.ResetColumns(); });
  }
  HRESULT RemoveAll() override {
    return With([](CPersonListWnd& w) { w.RemoveAll(); });
  }
  // The bitmap is not used. The empty function is still passed through With so that the call fails
  // with kNoWindow like the others while there is no widget.
  HRESULT SetBackBitmap(HBITMAP) override {
    return With([](CPersonListWnd&) {});
  }
  HRESULT SetListMode(long) override {
    return With([](CPersonListWnd&) {});
  }
  // Sizes below 4, negative ones included, are refused before the id is read, so copying four
  // bytes stays inside the block and the later cast to size_t gets a positive number. With size 3
  // the answer is E_INVALIDARG; with size 4 the block holds just the id and is stored whole.
  // memcpy is used because `avatar` need not be aligned for a 32-bit read.
  HRESULT SetAvatarInfo(void* avatar, long size) override {
    if (!avatar) return E_POINTER;
    if (size < 4) return E_INVALIDARG;
    std::uint32_t id = 0;
    std::memcpy(&id, avatar, sizeof(id));
    return With([&](CPersonListWnd& w) { w.SetAvatar(id, avatar, static_cast<size_t>(size)); });
  }
  // As in CLobbyChat, the stubs fill the remaining positions that PersonListControl declares.
  HRESULT Method17() override { return E_NOTIMPL; }
  HRESULT Method18() override { return E_NOTIMPL; }
  HRESULT Method19() override { return E_NOTIMPL; }
  HRESULT Method20() override { return E_NOTIMPL; }
  HRESULT Method22() override { return E_NOTIMPL; }
  HRESULT Method27() override { return E_NOTIMPL; }
  HRESULT Method29() override { return E_NOTIMPL; }
  HRESULT Method31() override { return E_NOTIMPL; }
  HRESULT Method32() override { return E_NOTIMPL; }
  HRESULT Method33() override { return E_NOTIMPL; }
  HRESULT Method34() override { return E_NOTIMPL; }

 private:
  // Runs `f` on the widget before returning, which is why the callers' lambdas can capture their
  // arguments by reference. S_OK means that the widget existed and `f` ran; it does not tell
  // whether the widget changed anything.
  template <class F>
  HRESULT With(F&& f) {
    CPersonListWnd* w = Wnd();
    if (!w) return kNoWindow;
    f(*w);
    return S_OK;
  }
};

// Makes a new Object for each successful CreateInstance call, so Object needs a default
// constructor. The factory has no state, and one instance can serve all callers.
template <class Object>
class CControlFactory : public IClassFactory {
 public:
  // Hands out the pointer without AddRef, which is sound here because AddRef and Release count
  // nothing.
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IClassFactory) {
      *object = static_cast<IClassFactory*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  // A process-wide object: references do not own it.
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    // A control cannot become part of an outer object, as its QueryInterface and its count are its
    // own.
    if (outer) return CLASS_E_NOAGGREGATION;
    // A new control starts with a count of 0. AddRef makes it 1, a successful QueryInterface 2,
    // and Release brings it back to 1, which belongs to the caller. If the interface is unknown,
    // the count goes from 1 to 0 and Release deletes the control. Without the first AddRef that
    // failure would leak it.
    auto* control = new Object();
    control->AddRef();
    const HRESULT hr = control->QueryInterface(iid, object);
    control->Release();
    return hr;
  }
  // No lock count is needed, since the factory's lifetime does not depend on its users.
  HRESULT LockServer(BOOL) override { return S_OK; }
};
