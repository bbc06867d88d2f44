#include "console/streams.h"

#include <optional>

#include "console/block_writer.h"
#include "console/line_wrap.h"
#include "console/output_encoding.h"
#include "platform/std_streams.h"
#include "platform/text.h"
#include "platform/utf8_text.h"

namespace console {

namespace {

// What Notepad, "type" after "chcp 65001" and PowerShell 5.1's Get-Content
// need at the start of a file to read it as UTF-8 and not as the ANSI code
// page, where "ä" comes out as two signs.
constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";

// What kind each standard stream's handle is, asked of the system once per
// handle: a run writes a line per entry, and under Wine the question alone
// costs more than the line when the stream is a device such as NUL. A run
// forgets them as it starts (ForgetStreamKinds), so a handle closed since
// and its number given to a stream of another kind is asked anew.
struct KnownKind {
    HANDLE handle = INVALID_HANDLE_VALUE;
    platform::StreamKind kind = platform::StreamKind::Other;
};
KnownKind knownKinds[3];

platform::StreamKind KindOf(platform::StdStream stream, HANDLE handle) {
    KnownKind& known = knownKinds[static_cast<int>(stream)];
    if (known.handle != handle) {
        known = {handle, platform::KindOfStream(handle)};
    }
    return known.kind;
}

// The output code page of the console that a pipe's reader shares, while
// a person sees it; asked once a run.
unsigned ConsoleWindowCodePage() {
    return platform::HasConsoleWindow() ? platform::ConsoleOutputCodePage() : 0;
}
unsigned (*pipeCodePageSource)() = ConsoleWindowCodePage;
std::optional<unsigned> pipeCodePage;

unsigned PipeCodePage() {
    if (!pipeCodePage) {
        pipeCodePage = pipeCodePageSource();
    }
    return *pipeCodePage;
}

void WriteAll(HANDLE handle, std::string_view bytes) {
    // Nowhere to tell a failure: the stream itself is what failed.
    static_cast<void>(platform::WriteToStream(handle, bytes));
}

// The first bytes that go into a file get the mark before them. Asked of
// the file itself, so that with both streams in one file ("> rapport.txt
// 2>&1") it comes once, and a file that is added to (">>") gets none.
void WriteToStream(platform::StdStream stream, HANDLE handle, std::string_view bytes, bool marked) {
    if (marked && KindOf(stream, handle) == platform::StreamKind::File &&
        platform::AtStartOfFile(handle)) {
        WriteAll(handle, kUtf8Mark);
    }
    WriteAll(handle, bytes);
}

// Standard output to a file or pipe, held back in blocks. A run flushes it
// before it ends, so the handle is the one the run wrote to. A block holds
// only text, or only the JSON document, which carries no mark: scripts'
// JSON readers refuse one.
class HeldOutput {
  public:
    void Add(const std::string& bytes, bool marked) {
        if (marked != marked_) {
            writer_.Flush();
            marked_ = marked;
        }
        writer_.Add(bytes);
    }
    void Flush() { writer_.Flush(); }

  private:
    bool marked_ = true;
    BlockWriter writer_{[this](std::string_view bytes) {
        WriteToStream(platform::StdStream::Output,
                      platform::StandardStream(platform::StdStream::Output), bytes, marked_);
    }};
};

HeldOutput& HeldOut() {
    static HeldOutput held;
    return held;
}

// To a file or a pipe: UTF-8 with Windows line ends; standard output in blocks.
void WriteBytes(platform::StdStream stream, HANDLE handle, const std::string& utf8, bool marked) {
    const std::string bytes = WithWindowsLineEnds(utf8);
    if (stream == platform::StdStream::Output) {
        HeldOut().Add(bytes, marked);
    } else {
        FlushOut();  // what came before stays before, where both go to one file
        WriteToStream(stream, handle, bytes, marked);
    }
}

bool IsConsole(platform::StdStream stream, HANDLE handle) {
    return KindOf(stream, handle) == platform::StreamKind::Console;
}

// To a console as UTF-16, so any letter shows; text for people is broken
// between words where the console would break it inside one.
void WriteToConsole(HANDLE handle, const std::wstring& text, bool wrapped) {
    FlushOut();
    const std::wstring shown =
        wrapped ? WrapForConsole(text, static_cast<size_t>(platform::ConsoleColumns(handle)))
                : text;
    // Nowhere to tell a failure: the console itself is what failed.
    static_cast<void>(platform::WriteToConsole(handle, shown));
}

// The console's own screen, opened once: where the question goes when the
// standard streams lead elsewhere ("> rapport.txt 2>&1" in a console window).
HANDLE ConsoleScreen() {
    static const platform::UniqueFile screen = platform::OpenConsoleScreen();
    return screen.Get();
}

void ToConsoleScreen(const std::wstring& text) {
    if (ConsoleScreen() != INVALID_HANDLE_VALUE) {
        WriteToConsole(ConsoleScreen(), text, true);
    }
}

void ToNowhere(const std::wstring&) {}

Stream StreamOf(platform::StdStream which) {
    const HANDLE handle = platform::StandardStream(which);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
        return Stream::None;
    }
    switch (KindOf(which, handle)) {
        case platform::StreamKind::Console:
            return Stream::Console;
        case platform::StreamKind::File:
            return Stream::File;
        case platform::StreamKind::Pipe:
            return Stream::Pipe;
        case platform::StreamKind::Other:
            break;
    }
    return Stream::Device;
}

void Write(platform::StdStream stream, const std::wstring& text) {
    HANDLE handle = platform::StandardStream(stream);
    if (IsConsole(stream, handle)) {
        WriteToConsole(handle, text, true);
        return;
    }
    const OutputEncoding encoding = ChooseEncoding(StreamOf(stream), PipeCodePage(), false);
    WriteBytes(stream, handle,
               encoding.encoding == Encoding::CodePage
                   ? platform::ToCodePageText(text, encoding.codePage)
                   : platform::Utf8Readable(text),
               true);
}

}  // namespace

void FlushOut() { HeldOut().Flush(); }

void ForgetStreamKinds() {
    for (KnownKind& known : knownKinds) {
        known = {};
    }
    pipeCodePage.reset();
}

void SetPipeCodePageSource(unsigned (*source)()) {
    pipeCodePageSource = source != nullptr ? source : ConsoleWindowCodePage;
    pipeCodePage.reset();
}

bool ErrorGoesWithOutput() {
    return platform::SameFile(platform::StandardStream(platform::StdStream::Output),
                              platform::StandardStream(platform::StdStream::Error));
}

QuestionRoute RouteOfQuestion(bool json, bool yes) {
    StreamsSeen seen;
    seen.input = StreamOf(platform::StdStream::Input);
    seen.output = StreamOf(platform::StdStream::Output);
    seen.error = StreamOf(platform::StdStream::Error);
    seen.hasConsole = platform::HasConsoleWindow() && ConsoleScreen() != INVALID_HANDLE_VALUE;
    seen.errorWithOutput = ErrorGoesWithOutput();
    seen.json = json;
    seen.yes = yes;
    return RouteQuestion(seen);
}

Writer WriterOf(QuestionPlace place) {
    switch (place) {
        case QuestionPlace::Output:
            return Out;
        case QuestionPlace::Error:
            return Err;
        case QuestionPlace::Console:
            return ToConsoleScreen;
        case QuestionPlace::Nowhere:
            break;
    }
    return ToNowhere;
}

void Out(const std::wstring& text) { Write(platform::StdStream::Output, text); }
void Err(const std::wstring& text) { Write(platform::StdStream::Error, text); }
void OutUtf8(const std::string& utf8) {
    HANDLE handle = platform::StandardStream(platform::StdStream::Output);
    if (!IsConsole(platform::StdStream::Output, handle)) {
        WriteBytes(platform::StdStream::Output, handle, utf8, false);
        return;
    }
    // A console shows UTF-8 bytes in its own code page: å would come out as
    // two signs. Not broken into lines: the document is copied from there.
    // The document is well-formed UTF-8; bytes that were not would still be
    // shown, as the console's code page reads them.
    if (const std::optional<std::wstring> text = platform::WideFromUtf8(utf8)) {
        WriteToConsole(handle, *text, false);
    } else {
        FlushOut();
        WriteAll(handle, utf8);
    }
}

}  // namespace console
