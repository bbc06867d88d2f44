#pragma once

// The words ORVCleanP.exe alone shows: the main window's texts, exactly as
// the window has always shown them, and the captions of our stand-in for the
// GUI class library's dialogs, which are that library's own (English).

#include "texts/pattern.h"

namespace texts {

// ---- The main window ----

inline constexpr wchar_t kFormCaption[] = L"Orvanta, rensa Datamapp";
inline constexpr wchar_t kIntro[] =
    L"Datamappen i Orvanta ska användas exklusivt av Orvanta.\n"
    L"För de som uppgraderat från version 6 eller äldre finns det flera filer i Datamappen som "
    L"inte används av version 8.\n"
    L"Detta program tar bort alla filer i Datamappen och Programmappen som inte behövs.\n";
inline constexpr wchar_t kObs[] =
    L"OBS! Har du felaktigt sparat andra filer i din Datamapp kommer även de att raderas.";
inline constexpr wchar_t kIntro2[] =
    L"Om du t.ex. har sparat hämtade filer i din Datamapp kommer de att raderas.\n"
    L"Sådana filer bör sparas i annan mapp.";
inline constexpr wchar_t kShowFilesCaption[] = L"Visa filer";
inline constexpr wchar_t kShowFilesHint[] = L"Visar filerna i din Datamapp";
inline constexpr wchar_t kStartCaption[] = L"Starta rensning";
inline constexpr wchar_t kStartHint[] = L"Raderar de filer som inte behövs i din Datamapp";
inline constexpr wchar_t kExitCaption[] = L"Avsluta";
inline constexpr wchar_t kDataFolderLabel[] = L"Nuvarande Datamapp";
inline constexpr wchar_t kAllFilesFilter[] = L"Alla filer|*.*";
inline constexpr wchar_t kRegisterNotLoaded[] =
    L"Kontoregistret har inte lästs in. Ingenting rensas.";

// ---- The dialogs' own captions ----

inline constexpr wchar_t kWarningTitle[] = L"Warning";
inline constexpr wchar_t kErrorTitle[] = L"Error";
inline constexpr wchar_t kConfirmTitle[] = L"Confirm";
inline constexpr wchar_t kYesButton[] = L"&Yes";
inline constexpr wchar_t kNoButton[] = L"&No";
inline constexpr wchar_t kOkButton[] = L"OK";
// {1} the style's name.
inline constexpr Pattern<1> kStyleNotFound{L"Style '{1}' not found."};

}  // namespace texts
