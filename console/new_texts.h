// Texts of the question's routing, --summary and the restore's plan, kept
// together so that they move into the program's text module in one step.
#pragma once

namespace console {

// Refusals when nothing can answer the question (standard input missing or NUL).
inline constexpr wchar_t kNoAnswerToCleanText[] =
    L"Svaret på frågan före rensningen kan inte läsas, eftersom standardinmatningen "
    L"saknas eller är NUL; ange --yes för att rensa utan fråga.";
inline constexpr wchar_t kNoAnswerToRestoreText[] =
    L"Svaret på frågan före återställningen kan inte läsas, eftersom standardinmatningen "
    L"saknas eller är NUL; ange --yes för att återställa utan fråga.";

// --summary with --keep.
inline constexpr wchar_t kSummaryWithKeepText[] =
    L"--summary visar bara summorna och --keep visar även varje post som behålls, så de "
    L"går inte att kombinera.";

// The label of what a restore will put back, before its question.
inline constexpr wchar_t kToPutBackLabel[] = L"Att lägga tillbaka";

}  // namespace console
