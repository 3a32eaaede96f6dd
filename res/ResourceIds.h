// Ids of the program's own resources: bitmaps, icons, sounds, strings and dialog templates.
#pragma once

// The application's icon, under the id that its document template string shares (IDR_MAINFRAME).
constexpr int IDI_PROGRAM = 128;
// Second icon of the program: the record files' icon (",1" in the file association).
constexpr int IDI_RECORDFILE = 129;

// Board and piece looks.
constexpr int IDB_BOARD_LOOK = 146;   // 18 x 15, loaded by the board look, drawn by nobody
constexpr int IDB_BOARD_TILE = 212;   // 45 x 37, wood tiles of the study board's background
constexpr int IDB_BLACK_LARGE = 245;  // 32 x 32 black stone on black (the key colour)
constexpr int IDB_BLACK_SMALL = 246;  // 26 x 26 black stone on pure green (the study board's key)
constexpr int IDB_WHITE_SMALL = 248;  // 26 x 26 white stone on pure green
constexpr int IDB_WHITE_LARGE = 250;  // 32 x 32

// Splitter bars: between rows and between columns.
constexpr int IDB_SPLITTER_ROW = 151;
constexpr int IDB_SPLITTER_COL = 152;

// Dialogs.
constexpr int IDB_DLG_BUTTON_HOT = 208;  // 56 x 30, hover face of a dialog button
constexpr int IDB_DLG_BUTTON = 209;      // 56 x 30, face and disabled face of a dialog button
constexpr int IDB_DLG_PATTERN = 2001;    // 36 x 41, background tile of the study and counting windows
constexpr int IDB_DLG_FRAME = 2023;      // 220 x 115, cut into 45 x 45 frame tiles
constexpr int IDB_DLG_CLOSE = 2024;      // 32 x 32, the small close button
constexpr int IDB_DLG_CLOSE_HOT = 2025;  // 32 x 32, its hover look
constexpr int IDB_RESULT_LEFT = 2030;    // 139 x 38, result table header strip
constexpr int IDB_RESULT_MIDDLE = 2031;  // 13 x 38
constexpr int IDB_RESULT_RIGHT = 2032;   // 15 x 38

// Sounds, resource type "WAVE".
constexpr int IDR_WAVE_MOVE = 501;
constexpr int IDR_WAVE_HOVER = 502;
constexpr int IDR_WAVE_CLICK = 503;
constexpr int IDR_WAVE_REFUSE = 504;

// Strings: the command buttons' captions.
constexpr int IDS_BTN_TIME = 61450;
constexpr int IDS_BTN_EXCHANGE = 61451;
constexpr int IDS_BTN_AGREE = 61452;
constexpr int IDS_BTN_BACK = 61453;
constexpr int IDS_BTN_PEACE = 61454;
constexpr int IDS_BTN_DEFEATED = 61455;
constexpr int IDS_BTN_RESUMEEXIT = 61457;
constexpr int IDS_BTN_MANUAL = 61458;
constexpr int IDS_BTN_SAVE = 61459;
constexpr int IDS_BTN_RESUME = 61461;
constexpr int IDS_BTN_COUNT = 61463;
constexpr int IDS_BTN_PACE = 61464;
constexpr int IDS_BTN_LOAD = 61465;

// Dialog templates (res/DialogTemplates.cpp).
constexpr int IDD_DIALOG_TEST = 5;           // the one-line timed notice
constexpr int IDD_ABOUTBOX = 100;
constexpr int IDD_DIALOG_CONSULETIME = 135;  // time limits
constexpr int IDD_TIMER_DIALOG = 136;        // the timed one-line notice (not opened)
constexpr int IDD_GAMECLOSE_DIALOG = 137;    // quitting
constexpr int IDD_DIALOG_SCORE = 138;        // the score list (not opened)
constexpr int IDD_DIALOG_BACKPACE = 141;     // undo
constexpr int IDD_DIALOG_VERIFY = 142;       // confirmation
constexpr int IDD_DIALOG_INFORMATION = 143;  // notice
constexpr int IDD_DIALOG_PEACE = 144;        // draw
constexpr int IDD_DIALOG_EXCHANGE = 145;     // colour exchange
constexpr int IDD_DIALOG_RESUMEANSWER = 204;
constexpr int IDD_DIALOG_RESUMEEXIT = 205;   // seal
constexpr int IDD_DIALOG_SYNCHRONOUS = 226;  // waiting for the other side (not opened)
constexpr int IDD_DIALOG_SET = 242;          // options
constexpr int IDD_DIALOG_MANUAL = 160;       // the study window

// Controls of the dialogs.
constexpr int IDC_COUNTLINE = 201;      // the time dialog's count
constexpr int IDC_UNDOSTEPS = 221;      // the undo dialog's steps
constexpr int IDC_HANDICAP = 226;       // time dialog: the handicap list
constexpr int IDC_NOUNDO = 228;         // time dialog: "不允许悔棋"
constexpr int IDC_KOMI = 229;           // time dialog: komi
constexpr int IDC_PROMPT = 1001;        // the prompt line
constexpr int IDC_PERIODCOUNT = 1002;   // time dialog: moves per period (hidden)
constexpr int IDC_PERIODMINUTES = 1003;
constexpr int IDC_PERIODSECONDS = 1004;
constexpr int IDC_TOTALMINUTES = 1005;
constexpr int IDC_TOTALSECONDS = 1006;
constexpr int IDC_UNDOCOUNT = 1008;     // time dialog: undo requests
constexpr int IDC_COUNTDOWN = 1016;     // the count line
// The options dialog.
constexpr int IDC_SETSOUND = 230;       // "声音效果"
constexpr int IDC_SETONTOP = 231;       // "棋盘总在最上面"
constexpr int IDC_SAVEAUTO = 232;       // "自动保存", then "提示保存" 233 and "不保存" 234
constexpr int IDC_SAVEASK = 233;
constexpr int IDC_SAVENONE = 234;
constexpr int IDC_TABLEBACK = 235;      // board background list
constexpr int IDC_PERIODCOUNTLABEL = 1011;
constexpr int IDC_SAVEFOLDER = 1019;    // "保存到文件夹"
// The study window.
constexpr int IDC_MANUAL_TREE = 1018;       // the move list
constexpr int IDC_MANUAL_REFRESH = 1020;
constexpr int IDC_MANUAL_PASS = 1021;
constexpr int IDC_MANUAL_PREV = 1022;
constexpr int IDC_MANUAL_NEXT = 1023;
constexpr int IDC_MANUAL_UNDO = 1024;
constexpr int IDC_MANUAL_LOAD = 1025;       // disabled
constexpr int IDC_MANUAL_SAVE = 1026;       // disabled
constexpr int IDC_MANUAL_AUTO = 1027;
constexpr int IDC_MANUAL_BREAKLIST = 215;   // the breakpoint list
constexpr int IDC_MANUAL_DELRECORD = 3;
constexpr int IDC_MANUAL_DELBREAK = 4;
constexpr int IDC_MANUAL_SETBREAK = 5;
constexpr int IDC_MANUAL_COUNT = 6;
constexpr int IDC_MANUAL_ENDCOUNT = 7;
constexpr int IDC_MANUAL_STUDYIMP = 103;    // the hidden study board adapter

// The person list's popup menu and its items.
constexpr int IDR_PERSONMENU = 139;
constexpr int ID_MENU_FRIEND = 32774;
constexpr int ID_MENU_2 = 32775;
constexpr int ID_MENU_3 = 32776;

// The lobby's controls inside the two panes.
constexpr int IDC_PERSONLISTCTRL = 32777;
constexpr int IDC_CHATCTRL = 32784;
