/*
 * Asks through the caller's writer and reads one line of standard input, taking anything but a yes
 * as no.
 */
#include "console/question.h"

#include <cctype>
#include <cstdio>
#include <string>

#include "console/streams.h"
#include "texts/console_texts.h"
#include "texts/shared_texts.h"

namespace console {

bool AskToClean(const std::wstring& plan, void (*write)(const std::wstring&)) {
    return AskYesNo(plan + texts::kCleanWarning, write);
}

bool AskYesNo(const std::wstring& question, void (*write)(const std::wstring&)) {
    write(question + texts::kYesNoPrompt);
    FlushOut();  // everything before the question is seen before the answer is read
    // Holds 63 characters at most; the rest of a longer line stays in stdin.
    char line[64] = {};
    if (std::fgets(line, sizeof line, stdin) == nullptr) {
        return false;
    }
    std::string answer(line);
    // Only the end is trimmed: "Ja \r\n" is a yes, " ja" a no.
    while (!answer.empty() &&
           (answer.back() == '\n' || answer.back() == '\r' || answer.back() == ' ')) {
        answer.pop_back();
    }
    // The cast keeps bytes above 127 from reaching tolower as negative values.
    for (char& c : answer) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return answer == "ja" || answer == "j" || answer == "yes" || answer == "y";
}

}  // namespace console
