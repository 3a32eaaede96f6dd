/*
 * Both calls fail at once, ignore their arguments and change nothing.
 */
#include "platform/media/FlashSite.h"

HRESULT CFlashSite::CreateControl(LPCSTR, HWND, UINT, const RECT&) { return REGDB_E_CLASSNOTREG; }

HRESULT CFlashSite::PutMovie(LPCSTR) { return E_FAIL; }
