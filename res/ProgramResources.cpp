/*
 * Hands the embedded bitmaps, icons and sounds, the button captions, the dialog templates and one
 * popup menu to the platform's registries, from which they can then be looked up by id. It has to
 * run before code that loads one of them.
 */
#include "res/ProgramResources.h"

#include <cstring>
#include <iterator>

#include "platform/mfc/Menu.h"
#include "platform/sys/Resources.h"
#include "res/CountingTemplates.h"
#include "res/DialogTemplates.h"
#include "res/EmbeddedResources.h"
#include "res/ResourceIds.h"

namespace {

struct StringEntry {
  int id;
  const char* text;
};

const StringEntry kStrings[] = {
    {IDS_BTN_TIME, "时间"},       {IDS_BTN_EXCHANGE, "交换"}, {IDS_BTN_AGREE, "开始"},
    {IDS_BTN_BACK, "悔棋"},       {IDS_BTN_PEACE, "和棋"},    {IDS_BTN_DEFEATED, "认输"},
    {IDS_BTN_RESUMEEXIT, "封盘"}, {IDS_BTN_MANUAL, "研究"},   {IDS_BTN_SAVE, "保存"},
    {IDS_BTN_RESUME, "续盘"},     {IDS_BTN_COUNT, "点目"},    {IDS_BTN_PACE, "手数"},
    {IDS_BTN_LOAD, "载入"},
};

// The person list's popup menu: one popup holding the three items.
const MENUTEMPLATEITEM kPersonMenu[] = {
    {MF_POPUP | MF_END, 0, "POPUP"},
    {MF_STRING, ID_MENU_FRIEND, "朋友"},
    {MF_STRING, ID_MENU_2, "MENUID_2"},
    {MF_STRING | MF_END, ID_MENU_3, "MENUID_3"},
};

// Bitmaps and icons are registered under the platform's own type constants, so their names are
// translated here. Another type, such as "WAVE", passes through as its own name.
LPCSTR PlatformType(const char* type) {
  if (std::strcmp(type, "BITMAP") == 0) return RT_BITMAP;
  if (std::strcmp(type, "ICON") == 0) return RT_ICON;
  return type;
}

}  // namespace

void RegisterProgramResources() {
  for (const EmbeddedResource& r : EmbeddedResources())
    RegisterResource(PlatformType(r.type), static_cast<UINT>(r.id), r.data, r.size);
  for (const StringEntry& s : kStrings) RegisterResourceString(static_cast<UINT>(s.id), s.text);
  RegisterCountingTemplates();
  RegisterDialogTemplates();
  RegisterMenuResource(IDR_PERSONMENU, kPersonMenu, std::size(kPersonMenu));
}
