/*
 * Ties the dialog to its template; CDialog does the rest.
 */
#include "dialogs/AboutDlg.h"

#include "res/ResourceIds.h"

CAboutDlg::CAboutDlg(CWnd* parent) : CDialog(IDD_ABOUTBOX, parent) {}
