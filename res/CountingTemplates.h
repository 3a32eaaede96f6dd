// The templates of the counting and result windows: the automatic count, the manual count and the
// result table, registered with the platform by RegisterProgramResources.
#pragma once

constexpr int IDD_DIALOG_RESULT = 206;
constexpr int IDD_DIALOG_COUNTEYES = 223;
constexpr int IDD_DIALOG_AUTOEYES = 224;

// The automatic count's lines.
constexpr int IDC_AUTO_BLACKLINE = 224;
constexpr int IDC_AUTO_WHITELINE = 225;
// The manual count's edits and commands.
constexpr int IDC_COUNT_BLACK = 223;
constexpr int IDC_COUNT_WHITE = 224;
constexpr int IDC_COUNT_KOMI = 225;
constexpr int IDC_COUNT_RESTOREAUTO = 6;
constexpr int IDC_COUNT_RESTOREINITIAL = 7;
constexpr int IDC_COUNT_STUDYBOARD = 103;
// The prompt and count lines of the family.
constexpr int IDC_COUNT_PROMPT = 1001;
constexpr int IDC_COUNT_COUNTDOWN = 1016;

void RegisterCountingTemplates();
