/*
 * Defines the ids of the two lobby controls and offers their class factories to COM within this
 * process, skipping a class that COM can already supply.
 */
#include "platform/lobby/LobbyControls.h"

#include "platform/lobby/LobbyControlObjects.h"

const CLSID CLSID_LobbyChat = MakeGuid("{F0C79968-FBDF-4FDF-A878-CDCCF0E71ADC}");
const IID IID_ChatControl = MakeGuid("{D43B0655-64BC-4D4E-8E61-A2BC3B52F4A5}");
const IID DIID_ChatControlEvents = MakeGuid("{6A1E44D2-3B7C-4F0E-9D15-2C8B7E90A1F3}");
const CLSID CLSID_LobbyPersonList = MakeGuid("{B58FDAA2-8E8B-49F0-8577-98CA71C19131}");
const IID IID_PersonListControl = MakeGuid("{BEB825A0-34E9-49B3-B005-FE92BA7E61B7}");
const IID DIID_PersonListEvents = MakeGuid("{0C7D95B1-6E2A-4B8F-A3D4-5F1E2B7C8D90}");

void RegisterLobbyControls() {
  // The factories are static because COM uses their pointers after this function has returned.
  static CControlFactory<CLobbyChat> chat;
  static CControlFactory<CLobbyPersonList> list;
  // A class already served in this process (a test's double) keeps its place.
  auto registerOnce = [](REFCLSID clsid, IClassFactory* factory) {
    IUnknown* probe = nullptr;
    // Success means the class is already served; the probe's reference is then given back and
    // nothing is registered, which makes repeated calls harmless.
    if (SUCCEEDED(CoGetClassObject(clsid, CLSCTX_INPROC_SERVER, nullptr, IID_IUnknown,
                                   reinterpret_cast<void**>(&probe)))) {
      probe->Release();
      return;
    }
    DWORD cookie = 0;
    CoRegisterClassObject(clsid, factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie);
  };
  registerOnce(CLSID_LobbyChat, &chat);
  registerOnce(CLSID_LobbyPersonList, &list);
}
