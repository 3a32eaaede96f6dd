// The program's dialog templates, registered with the platform by RegisterProgramResources.
#pragma once

void RegisterDialogTemplates();
