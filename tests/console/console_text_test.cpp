#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "console/block_writer.h"
#include "console/json_text.h"
#include "console/line_wrap.h"
#include "console/options.h"
#include "console/output_encoding.h"
#include "platform/utf8_text.h"
#include "texts/console_texts.h"

namespace console {
namespace {

// The options in a short form for the tables: the switches that are on, in
// a fixed order, then the folder; "error" when the arguments were refused.
std::wstring Describe(const platform::Result<Options, UsageError>& result) {
    if (!result) return L"error";
    const Options& o = *result;
    std::wstring text;
    for (auto [on, name] : {std::pair{o.keep, L"keep"},
                            {o.clean, L"clean"},
                            {o.yes, L"yes"},
                            {o.json, L"json"},
                            {o.help, L"help"},
                            {o.version, L"version"},
                            {o.logs, L"logs"}}) {
        if (on) text += std::wstring(name) + L" ";
    }
    if (o.dataFolder) text += L"folder=" + *o.dataFolder;
    if (o.moveTo) text += L"move-to=" + *o.moveTo;
    if (o.restore) text += L"restore=" + *o.restore;
    if (o.log) text += L"log=" + *o.log;
    return text;
}

TEST(ParseOptions, Table) {
    struct Case {
        std::vector<std::wstring> arguments;
        std::wstring options;
    } cases[] = {
        {{}, L""},
        {{L"--keep", L"--json"}, L"keep json "},
        {{L"--clean", L"--yes"}, L"clean yes "},
        {{L"--data-folder", L"C:\\Orv\\Data"}, L"folder=C:\\Orv\\Data"},
        {{L"--help"}, L"help "},
        {{L"/?"}, L"help "},
        {{L"--yes"}, L"error"},          // only with --clean or --restore
        {{L"--data-folder"}, L"error"},  // no path
        {{L"--data-folder", L""}, L"error"},
        {{L"--data-folder", L"a", L"--data-folder", L"b"}, L"error"},
        {{L"--Clean"}, L"clean "},  // long options in any case
        {{L"--DATA-FOLDER", L"C:\\D", L"--Json"}, L"json folder=C:\\D"},
        {{L"-H"}, L"error"},  // a short one only as given
        {{L"--version"}, L"version "},
        {{L"--version", L"--logs", L"--clean"}, L"clean version logs "},  // shows only the version
        {{L"--claen"}, L"error"},
        {{L"C:\\Data"}, L"error"},
        {{L"--clean", L"--move-to", L"D:\\Undan"}, L"clean move-to=D:\\Undan"},
        {{L"--move-to", L"D:\\Undan"}, L"error"},  // only with --clean
        {{L"--clean", L"--move-to"}, L"error"},    // no path
        {{L"--clean", L"--move-to", L"D:\\U\" --yes"}, L"clean yes move-to=D:\\U"},
        {{L"--restore", L"D:\\Undan\\Rensning_x"}, L"restore=D:\\Undan\\Rensning_x"},
        {{L"--restore"}, L"error"},
        {{L"--restore", L"D:\\U", L"--clean"}, L"error"},  // one or the other
        {{L"--restore", L"D:\\U", L"--data-folder", L"C:\\D"}, L"error"},
        {{L"--restore", L"D:\\U", L"--yes"}, L"yes restore=D:\\U"},
        {{L"--restore", L"D:\\U\" --yes"}, L"yes restore=D:\\U"},
        {{L"--logs"}, L"logs "},
        {{L"--logs", L"3"}, L"logs log=3"},
        {{L"--logs", L"Rensning_x.log"}, L"logs log=Rensning_x.log"},
        {{L"--logs", L"..\\x"}, L"logs log=..\\x"},  // taken here, refused by the list
        {{L"--logs", L"--help"}, L"help logs "},     // a switch names no log
        // As people type them: -? as /?, a value after "=".
        {{L"-?"}, L"help "},
        {{L"--data-folder=C:\\Orv\\Data"}, L"folder=C:\\Orv\\Data"},
        {{L"--Data-Folder=C:\\A=B"}, L"folder=C:\\A=B"},  // only the first "=" parts them
        {{L"--data-folder=C:\\Orvanta Data\" --clean"}, L"clean folder=C:\\Orvanta Data"},
        {{L"--clean", L"--move-to=D:\\Undan"}, L"clean move-to=D:\\Undan"},
        {{L"--restore=D:\\U\\R", L"--yes"}, L"yes restore=D:\\U\\R"},
        {{L"--logs=2"}, L"logs log=2"},
        {{L"--logs=-1"}, L"logs log=-1"},  // taken as the name, and refused by the list
        {{L"--data-folder="}, L"error"},
        {{L"--logs="}, L"error"},
        {{L"--clean=ja"}, L"error"},  // takes no value
        {{L"--data-folder=a", L"--data-folder", L"b"}, L"error"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Describe(ParseOptions(c.arguments)), c.options)
            << testing::PrintToString(c.arguments);
    }
}

// Options that do not go together are refused with one sentence that names
// them (and so says why); an option that is read alone is never dropped.
TEST(ParseOptions, OptionsThatDoNotGoTogetherAreRefusedWithOneSentence) {
    struct Case {
        std::vector<std::wstring> arguments;
        std::vector<std::wstring> named;  // each is in the sentence
    } cases[] = {
        {{L"--logs", L"--clean"}, {L"--logs", L"--clean"}},
        {{L"--clean", L"--yes", L"--logs"}, {L"--logs", L"--clean"}},
        {{L"--logs", L"--json"}, {L"--logs", L"--json"}},
        {{L"--logs", L"--restore", L"D:\\U"}, {L"--logs", L"--restore"}},
        {{L"--logs", L"--keep"}, {L"--logs"}},
        {{L"--logs", L"--data-folder", L"C:\\D"}, {L"--logs"}},
        {{L"--restore", L"D:\\U", L"--clean"}, {L"--restore", L"--clean"}},
        {{L"--restore", L"D:\\U", L"--clean", L"--yes"}, {L"--restore", L"--clean"}},
        {{L"--restore", L"D:\\U", L"--data-folder", L"C:\\D"}, {L"--restore", L"--data-folder"}},
        {{L"--restore", L"D:\\U", L"--json"}, {L"--restore", L"--json"}},
        {{L"--restore", L"D:\\U", L"--keep"}, {L"--restore", L"--keep"}},
        {{L"--move-to", L"D:\\U"}, {L"--move-to", L"--clean"}},
        {{L"--move-to", L"D:\\U", L"--yes"}, {L"--move-to", L"--clean"}},
        {{L"--yes"}, {L"--yes", L"--clean", L"--restore"}},
        {{L"--keep", L"--yes"}, {L"--yes", L"--clean"}},
    };
    for (const Case& c : cases) {
        const std::wstring error = ParseOptions(c.arguments).WhyNot().text;
        const std::string label =
            testing::PrintToString(c.arguments) + " " + platform::Utf8Readable(error);
        ASSERT_FALSE(error.empty()) << label;
        for (const std::wstring& name : c.named) {
            EXPECT_NE(error.find(name), std::wstring::npos) << label;
        }
        EXPECT_EQ(error.find(L'\n'), std::wstring::npos) << label;
        EXPECT_EQ(error.back(), L'.') << label;
        EXPECT_EQ(error.find(L". "), std::wstring::npos) << "one sentence: " << label;
    }
    // --help shows the help whatever else is given; the rest is not read.
    for (const std::vector<std::wstring>& arguments :
         {std::vector<std::wstring>{L"--logs", L"--clean", L"--help"},
          std::vector<std::wstring>{L"--help", L"--yes"}}) {
        EXPECT_TRUE(ParseOptions(arguments)) << testing::PrintToString(arguments);
    }
}

// A slip of one option is named back; a word near two options, or near none,
// is not, and nothing but an exact option (in any case) is ever taken.
TEST(NearestOption, Table) {
    struct Case {
        std::wstring word;
        std::wstring nearest;
    } cases[] = {
        {L"--clen", L"--clean"},               // a letter dropped
        {L"--cleann", L"--clean"},             // added
        {L"--claen", L"--clean"},              // two neighbours swapped: one edit
        {L"--cleaner", L"--clean"},            // two added
        {L"--CLAEN", L"--clean"},              // in any case
        {L"clean", L"--clean"},                // without its dashes
        {L"-clean", L"--clean"},               // one dash
        {L"--data-fodler", L"--data-folder"},  // swapped
        {L"--datafolder", L"--data-folder"},   // the hyphen left out
        {L"--verison", L"--version"},
        {L"--move_to", L"--move-to"},
        {L"--cleanest", L""},     // three edits
        {L"--kelp", L""},         // --keep and --help alike
        {L"--he", L""},           // --help and --yes alike
        {L"--bogus", L"--logs"},  // b for l, u dropped
        {L"--frobnicate", L""},
        {L"C:\\Data", L""},
        {L"", L""},
        {L"--json", L"--json"},  // an option is nearest itself
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NearestOption(c.word), c.nearest) << testing::PrintToString(c.word);
    }
    // The guess is said after the refusal, on a line of its own.
    EXPECT_EQ(ParseOptions({L"--clen", L"--yes"}).WhyNot().text,
              L"Okänt argument: --clen\nMenade du --clean?");
    EXPECT_EQ(ParseOptions({L"--kelp"}).WhyNot().text, L"Okänt argument: --kelp");
}

// The forms people type: a slip in an option with its value after "=" is
// named back with that value; the help's other spellings point to --help.
TEST(NearestOption, CoversTheFormsPeopleType) {
    struct Case {
        std::wstring word;
        std::wstring nearest;
    } cases[] = {
        {L"--data-fodler=C:\\Orv Data", L"--data-folder=C:\\Orv Data"},
        {L"--DATAFOLDER=C:\\D", L"--data-folder=C:\\D"},
        {L"--move_to=D:\\U", L"--move-to=D:\\U"},
        {L"--data-fodler=C:\\D\" --clean", L"--data-folder=C:\\D"},  // "C:\D\" --clean
        {L"--claen=ja", L"--clean"},  // takes no value: the option alone
        {L"--frobnicate=1", L""},
        {L"?", L"--help"},
        {L"-H", L"--help"},
        {L"/help", L"--help"},
        {L"/clean", L"--clean"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NearestOption(c.word), c.nearest) << testing::PrintToString(c.word);
    }
    EXPECT_EQ(ParseOptions({L"--data-fodler=C:\\D"}).WhyNot().text,
              L"Okänt argument: --data-fodler=C:\\D\nMenade du --data-folder=C:\\D?");
    EXPECT_EQ(ParseOptions({L"--clean=ja"}).WhyNot().text, L"--clean tar inget värde: --clean=ja");
    EXPECT_EQ(ParseOptions({L"--move-to="}).WhyNot().text,
              L"--move-to kräver en sökväg till en mapp.");
}

// "C:\Bjästa Åkeri AB\Orvanta Data\" on a command line, at its end or with
// switches behind it, as Windows hands it over.
TEST(ParseOptions, QuotedFolderWithClosingBackslash) {
    struct Case {
        std::vector<std::wstring> arguments;
        std::wstring options;
    } cases[] = {
        {{L"--data-folder", L"C:\\Bj\u00e4sta \u00c5keri AB\\Orvanta Data\""},
         L"folder=C:\\Bj\u00e4sta \u00c5keri AB\\Orvanta Data"},
        {{L"--data-folder", L"C:\\Orvanta Data\" --clean"}, L"clean folder=C:\\Orvanta Data"},
        {{L"--json", L"--data-folder", L"C:\\Data\" --clean\t --yes  "},
         L"clean yes json folder=C:\\Data"},
        {{L"--data-folder", L"C:\\Data\" --yes", L"--clean"}, L"clean yes folder=C:\\Data"},
        // What came in behind the quote is checked like any argument.
        {{L"--data-folder", L"C:\\Data\" --bogus"}, L"error"},
        {{L"--data-folder", L"C:\\Data\" --data-folder D:\\"}, L"error"},
        {{L"--data-folder", L"C:\\Data\" --yes"}, L"error"},  // --yes without --clean
        // A quote that closes nothing, and a quote with no folder before it.
        {{L"--data-folder", L"C:\\Da\"ta"}, L"error"},
        {{L"--data-folder", L"\""}, L"error"},
        {{L"--data-folder", L"\" --clean"}, L"error"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Describe(ParseOptions(c.arguments)), c.options)
            << testing::PrintToString(c.arguments);
    }
}

TEST(HelpText, EveryLineFitsAnEightyColumnConsole) {
    // A line of exactly 80 characters makes the console wrap once more and
    // leave an empty line, so 79 is the most.
    const std::wstring help = texts::kHelp;
    size_t start = 0;
    for (size_t end; (end = help.find(L'\n', start)) != std::wstring::npos; start = end + 1) {
        EXPECT_LE(end - start, 79u) << platform::Utf8Readable(help.substr(start, end - start));
    }
    EXPECT_EQ(start, help.size()) << "the help ends with a line break";
}

// A console of 80 columns shows 79 a line without an empty line after it.
// Long lines break between words and go on under their column.
TEST(WrapForConsole, Table) {
    const std::wstring a60(60, L'a');
    const std::wstring x30(30, L'x');
    const std::wstring smile{wchar_t(0xD83D), wchar_t(0xDE00)};
    const std::wstring under20(20, L' ');
    struct Case {
        std::wstring text;
        size_t columns;
        std::wstring shown;
    } cases[] = {
        {L"Datamapp: C:\\Orvanta\\Data\\\n", 80, L"Datamapp: C:\\Orvanta\\Data\\\n"},
        {a60 + L" " + std::wstring(18, L'b'), 80, a60 + L" " + std::wstring(18, L'b')},
        {a60 + L" " + std::wstring(19, L'b'), 80, a60 + L"\n  " + std::wstring(19, L'b')},
        // An entry goes on under its path, after the outcome column.
        {L"Kunde inte raderas  BACKUP\\old.jpg (2 byte): filändelsen används inte av Orvanta 8; "
         L"används av ett annat program (fel 32)\n",
         80,
         L"Kunde inte raderas  BACKUP\\old.jpg (2 byte): filändelsen används inte av\n" + under20 +
             L"Orvanta 8; används av ett annat program (fel 32)\n"},
        // A path is never broken: too long for the room under the value, it
        // goes on a line of its own from the left edge.
        {L"Loggen över rensningen: C:\\Users\\Anna\\AppData\\Local\\ORVClean\\Loggar\\"
         L"Rensning_2026-12-15_11-32-15.log",
         80,
         L"Loggen över rensningen:\nC:\\Users\\Anna\\AppData\\Local\\ORVClean\\Loggar\\"
         L"Rensning_2026-12-15_11-32-15.log"},
        // ... and where it fits nowhere it stands whole, for the console to wrap.
        {L"Loggen: C:\\Users\\Anna\\AppData\\Local\\Rensning.log", 30,
         L"Loggen:\nC:\\Users\\Anna\\AppData\\Local\\Rensning.log"},
        // A folder's name with a space is part of its path.
        {L"Datamappen C:\\Bjästa Åkeri AB\\Orvanta Data\\ rensas aldrig", 40,
         L"Datamappen\n  C:\\Bjästa Åkeri AB\\Orvanta Data\\\n  rensas aldrig"},
        // A number stays with its word: no lone "8" of "Orvanta 8".
        {L"Kunde inte raderas  BACKUP\\old.jpg (2 byte): filändelsen används inte av Orvanta 8", 81,
         L"Kunde inte raderas  BACKUP\\old.jpg (2 byte): filändelsen används inte av\n" + under20 +
             L"Orvanta 8"},
        {L"Sammanlagt: 12 filer och 3 mappar, 1,3 MB", 40,
         L"Sammanlagt: 12 filer\n            och 3 mappar, 1,3 MB"},
        // A command goes whole onto a line of its own; quotes keep what they hold.
        {L"Återställ med: ORVCleanC --restore \"D:\\Undan\\Rensning_2026-12-15\"", 50,
         L"Återställ med:\nORVCleanC --restore \"D:\\Undan\\Rensning_2026-12-15\""},
        {L"Skriv \"SÖKVÄG TILL DATAMAPPEN\" efter --data-folder", 30,
         L"Skriv\n  \"SÖKVÄG TILL DATAMAPPEN\"\n  efter --data-folder"},
        // The name in an entry's column, with its spaces, to its size.
        {L"Raderas      Gamla rapporter\\ (2 byte): undermapp med 2 filer", 25,
         L"Raderas\n  Gamla rapporter\\\n  (2 byte): undermapp\n  med 2 filer"},
        // No column to go on under, and a word longer than the room.
        {L"ab " + x30, 20, L"ab\n  " + x30.substr(0, 17) + L"\n  " + x30.substr(17)},
        // A character of two code units is never split.
        {L"ab " + std::wstring(16, L'x') + smile + L"yy", 20,
         L"ab\n  " + std::wstring(16, L'x') + L"\n  " + smile + L"yy"},
        // Empty lines stay; the space after a question needs no room.
        {L"a\n\nb\n", 20, L"a\n\nb\n"},
        {std::wstring(19, L'q') + L"  ", 20, std::wstring(19, L'q') + L"  "},
        // Too narrow a console to break anything sensibly.
        {L"ab " + x30, 19, L"ab " + x30},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WrapForConsole(c.text, c.columns), c.shown)
            << platform::Utf8Readable(c.text) << " at " << c.columns;
    }
}

// At every width, what the console shows is the same words in the same
// order, no line fills the last column, and no word is split.
TEST(WrapForConsole, KeepsEveryWordWholeAtEveryWidth) {
    const std::wstring report =
        L"Raderades           old\\ (2 byte): undermapp med 1 fil\n"
        L"Kunde inte raderas  BACKUP\\sub\\ (1 byte): undermapp med 1 fil; stoppades av "
        L"BACKUP\\sub\\held.dat: används av ett annat program (fel 32)\n"
        L"Lämnades kvar       odd.jpg: storleken kunde inte läsas, åtkomst nekad (fel 5)\n"
        L"\n"
        L"Raderade filer:     4\n"
        L"Kunde inte raderas: 1 fil och 2 mappar\n"
        L"Innan du rensar din Datamapp bör du skapa en säkerhetskopia i Orvanta.\n"
        L"Vill du fortsätta? (ja/nej): ";
    auto words = [](const std::wstring& text) {
        std::vector<std::wstring> found;
        std::wstring word;
        for (wchar_t c : text + L" ") {
            if (c == L' ' || c == L'\n') {
                if (!word.empty()) found.push_back(word);
                word.clear();
            } else {
                word += c;
            }
        }
        return found;
    };
    for (size_t columns = 20; columns <= 120; ++columns) {
        const std::wstring shown = WrapForConsole(report, columns);
        EXPECT_EQ(words(shown), words(report)) << columns;
        size_t start = 0;
        for (size_t end; (end = shown.find(L'\n', start)) != std::wstring::npos; start = end + 1) {
            // The longest piece that is never broken is 21 characters
            // ("BACKUP\sub\ (1 byte):"): in a narrower console it stands whole.
            if (columns > 22) {
                EXPECT_LT(end - start, columns)
                    << columns << ": " << platform::Utf8Readable(shown.substr(start));
            }
            EXPECT_NE(shown[end - (end > start ? 1 : 0)], L' ')
                << "a space before a break, at " << columns;
        }
    }
}

// A pipe is read by a program in the console the pipe's writer shares
// (more, findstr, Windows PowerShell), in that console's code page; a file is
// read alone, later, as UTF-8 by its mark; the JSON document is for scripts.
TEST(ChooseEncoding, Table) {
    struct Case {
        Stream stream;
        unsigned pipeCodePage;
        bool json;
        Encoding encoding;
        unsigned codePage;
    } cases[] = {
        {Stream::Pipe, 850, false, Encoding::CodePage, 850},
        {Stream::Pipe, 437, false, Encoding::CodePage, 437},
        {Stream::Pipe, 1252, false, Encoding::CodePage, 1252},
        {Stream::Pipe, kUtf8CodePage, false, Encoding::Utf8, 0},  // "chcp 65001"
        {Stream::Pipe, 0, false, Encoding::Utf8, 0},              // no console window
        {Stream::Pipe, 850, true, Encoding::Utf8, 0},             // the JSON document
        {Stream::File, 850, false, Encoding::Utf8, 0},
        {Stream::File, 850, true, Encoding::Utf8, 0},
        {Stream::Device, 850, false, Encoding::Utf8, 0},
        {Stream::Console, 850, false, Encoding::Console, 0},
        {Stream::Console, 850, true, Encoding::Console, 0},
    };
    for (const Case& c : cases) {
        const OutputEncoding chosen = ChooseEncoding(c.stream, c.pipeCodePage, c.json);
        EXPECT_EQ(chosen.encoding, c.encoding)
            << int(c.stream) << " " << c.pipeCodePage << (c.json ? " json" : "");
        EXPECT_EQ(chosen.codePage, c.codePage)
            << int(c.stream) << " " << c.pipeCodePage << (c.json ? " json" : "");
    }
}

TEST(WithClosingBackslash, AddsOneOnlyWhenMissing) {
    EXPECT_EQ(WithClosingBackslash(L"C:\\Data"), L"C:\\Data\\");
    EXPECT_EQ(WithClosingBackslash(L"C:\\Data\\"), L"C:\\Data\\");
    EXPECT_EQ(WithClosingBackslash(L"C:/Data/"), L"C:/Data/");
}

TEST(Utf8, Table) {
    struct Case {
        std::wstring text;
        std::string utf8;
    } cases[] = {
        {L"", ""},
        {L"R\u00e4kning", "R\xc3\xa4kning"},
        {L"\u20ac\u65e5", "\xe2\x82\xac\xe6\x97\xa5"},
        {std::wstring{wchar_t(0xD83D), wchar_t(0xDE00)}, "\xf0\x9f\x98\x80"},  // a surrogate pair
        {std::wstring{L'a', wchar_t(0xD83D), L'b'},
         "a\xef\xbf\xbd"
         "b"},                                            // a lone high surrogate
        {std::wstring{wchar_t(0xDE00)}, "\xef\xbf\xbd"},  // a lone low surrogate
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::Utf8Readable(c.text), c.utf8);
    }
}

TEST(WithWindowsLineEnds, Table) {
    struct Case {
        std::string text;
        std::string bytes;
    } cases[] = {
        {"", ""},
        {"a", "a"},
        {"\n", "\r\n"},
        {"a\nb\n\n", "a\r\nb\r\n\r\n"},
        {"a\r\nb", "a\r\nb"},  // already a Windows line end
        {"\r", "\r"},
        {"R\xc3\xa4kning\n", "R\xc3\xa4kning\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WithWindowsLineEnds(c.text), c.bytes) << testing::PrintToString(c.text);
    }
}

TEST(JsonText, EscapesWhatJsonRequires) {
    EXPECT_EQ(JsonText(L"C:\\Data\\").dump(), "\"C:\\\\Data\\\\\"");
    EXPECT_EQ(JsonText(L"a\"b\nc\td\r").dump(), "\"a\\\"b\\nc\\td\\r\"");
    EXPECT_EQ(JsonText(std::wstring{L'x', wchar_t(1), wchar_t(0x1f)}).dump(),
              "\"x\\u0001\\u001f\"");
    EXPECT_EQ(JsonText(L"\u00e5").dump(), "\"\xc3\xa5\"");
}

// A report of a large folder reaches the file byte for byte, in a few large
// writes; what is held back is all handed on by a flush, and only once.
TEST(BlockWriter, HandsOnTheSameBytesInAFewLargeWrites) {
    std::vector<std::string> writes;
    BlockWriter writer([&](std::string_view bytes) { writes.emplace_back(bytes); });
    std::string sent;
    for (int i = 0; i < 20000; ++i) {
        const std::string line = "Raderas      photo" + std::to_string(i) + ".jpg (5 byte)\r\n";
        writer.Add(line);
        sent += line;
    }
    writer.Add("Datamappen kunde inte läsas färdigt.\r\n");
    sent += "Datamappen kunde inte läsas färdigt.\r\n";
    const size_t beforeFlush = writes.size();
    writer.Flush();
    writer.Flush();
    std::string arrived;
    for (const std::string& block : writes) arrived += block;
    EXPECT_EQ(arrived, sent);
    EXPECT_EQ(writes.size(), beforeFlush + 1);
    EXPECT_LE(writes.size(), sent.size() / kBlockSize + 1);

    // A short text, such as the lines before the question, is held until the flush.
    writes.clear();
    writer.Add("Vill du fortsätta? ");
    EXPECT_TRUE(writes.empty());
    writer.Flush();
    EXPECT_EQ(writes, std::vector<std::string>{"Vill du fortsätta? "});
}

}  // namespace
}  // namespace console
