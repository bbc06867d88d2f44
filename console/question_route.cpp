#include "console/question_route.h"

namespace console {

namespace {

// Whether an answer can come from standard input: a file or a pipe, or the
// console while a person sees it.
bool Answerable(const StreamsSeen& seen) {
    return seen.input == Stream::File || seen.input == Stream::Pipe ||
           (seen.input == Stream::Console && seen.hasConsole);
}

bool Kept(Stream stream) { return stream == Stream::File || stream == Stream::Pipe; }

QuestionPlace PlaceOf(const StreamsSeen& seen) {
    const bool textOnOutput = !seen.json;
    if (seen.hasConsole) {
        if (textOnOutput && seen.output == Stream::Console) return QuestionPlace::Output;
        if (seen.error == Stream::Console) return QuestionPlace::Error;
        return QuestionPlace::Console;
    }
    if (Kept(seen.error)) return QuestionPlace::Error;
    if (textOnOutput && Kept(seen.output)) return QuestionPlace::Output;
    return QuestionPlace::Nowhere;
}

}  // namespace

QuestionRoute RouteQuestion(const StreamsSeen& seen) {
    QuestionRoute route;
    if (seen.yes) {
        return route;
    }
    if (!Answerable(seen)) {
        route.asking = Asking::Refused;
        return route;
    }
    route.asking = Asking::Ask;
    route.place = PlaceOf(seen);
    // The text report's heading names the folder on standard output; the
    // JSON document has no heading.
    const bool underHeading =
        !seen.json && (route.place == QuestionPlace::Output ||
                       (route.place == QuestionPlace::Error && seen.errorWithOutput));
    route.namesFolder = route.place != QuestionPlace::Nowhere && !underHeading;
    route.reportToo = !seen.json && !underHeading;
    return route;
}

}  // namespace console
