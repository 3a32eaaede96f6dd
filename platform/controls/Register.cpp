/*
 * Registers the window classes of this directory's controls in one call; the registration
 * functions are declared here by hand, so each name must match its definition.
 */
#include "platform/controls/Controls.h"

namespace controls {

void RegisterStaticClass();
void RegisterButtonClass();
void RegisterEditClass();
void RegisterComboBoxClass();
void RegisterToolTipClass();
void RegisterDialogClass();
void RegisterTreeViewClass();
void RegisterListViewClass();

void RegisterControlClasses() {
  RegisterStaticClass();
  RegisterButtonClass();
  RegisterEditClass();
  RegisterComboBoxClass();
  RegisterToolTipClass();
  RegisterDialogClass();
  RegisterTreeViewClass();
  RegisterListViewClass();
}

}  // namespace controls
