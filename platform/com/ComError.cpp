/*
 * Turns the HRESULT held by a _com_error into one line of text, the code in hex followed by a
 * short phrase; a code without a case here gets the plain word "error".
 */
#include "platform/com/ComError.h"

#include <cstdio>

#include "platform/com/Unknown.h"

std::string _com_error::ErrorMessage() const {
  const char* text = "error";
  switch (m_hr) {
    case S_OK:
      text = "no error";
      break;
    case E_NOINTERFACE:
      text = "no such interface";
      break;
    case E_POINTER:
      text = "invalid pointer";
      break;
    case E_FAIL:
      text = "unspecified error";
      break;
    case E_OUTOFMEMORY:
      text = "out of memory";
      break;
    case E_INVALIDARG:
      text = "invalid argument";
      break;
    case E_NOTIMPL:
      text = "not implemented";
      break;
    case CLASS_E_NOAGGREGATION:
      text = "class does not support aggregation";
      break;
    case REGDB_E_CLASSNOTREG:
      text = "class not registered";
      break;
    case CO_E_SERVER_EXEC_FAILURE:
      text = "server execution failed";
      break;
    case RPC_E_DISCONNECTED:
      text = "the object has disconnected from its clients";
      break;
    case RPC_E_TIMEOUT:
      text = "the call timed out";
      break;
    case DISP_E_MEMBERNOTFOUND:
      text = "member not found";
      break;
    case DISP_E_TYPEMISMATCH:
      text = "type mismatch";
      break;
    case DISP_E_BADPARAMCOUNT:
      text = "invalid number of parameters";
      break;
    default:
      break;
  }
  // The longest phrase has 44 characters, so with the 11 of the hex prefix and the terminator 56
  // bytes are used.
  char buf[96];
  // HRESULT is signed, while %08X expects an unsigned value; S_OK gives "0x00000000 no error".
  std::snprintf(buf, sizeof(buf), "0x%08X %s", static_cast<unsigned>(m_hr), text);
  return buf;
}
