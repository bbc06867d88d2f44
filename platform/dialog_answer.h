// What a modal message dialog answers, as the values Windows' own message
// boxes return: the window's message dialog gives them, and the cleaning run
// reads the answer to its question as them. Plain numbers, no windows.h, so
// any layer can name them.
#pragma once

namespace platform {

inline constexpr int kAnswerOk = 1;
inline constexpr int kAnswerClosed = 2;  // the close control, not a button
inline constexpr int kAnswerYes = 6;
inline constexpr int kAnswerNo = 7;

}  // namespace platform
