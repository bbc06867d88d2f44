#include "console/options.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "console/new_texts.h"
#include "version.h"

namespace console {

namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

// The long options, as --help spells them.
constexpr const wchar_t* kLongOptions[] = {
    L"--data-folder", L"--keep", L"--summary", L"--clean", L"--move-to", L"--restore",
    L"--yes",         L"--json", L"--logs",    L"--help",  L"--version",
};

// Letters A-Z made small; the options are plain ASCII, so nothing else needs it.
std::wstring AsciiLower(std::wstring text) {
    for (wchar_t& c : text) {
        if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
    }
    return text;
}

// The option as --help spells it when argument is a long option in any case
// (--Clean, --DATA-FOLDER), as Windows' own programs take theirs; otherwise
// argument as given.
std::wstring Canonical(const std::wstring& argument) {
    if (argument.size() < 3 || argument.compare(0, 2, L"--") != 0) {
        return argument;
    }
    const std::wstring lower = AsciiLower(argument);
    for (const wchar_t* option : kLongOptions) {
        if (lower == option) return option;
    }
    return argument;
}

// Edits from a to b: a letter dropped, added or changed, or two neighbours
// swapped, each one edit.
size_t Edits(const std::wstring& a, const std::wstring& b) {
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t changed = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + changed});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
            }
        }
    }
    return d[a.size()][b.size()];
}

// The words of a text, split at spaces and tabs.
std::vector<std::wstring> Words(std::wstring_view text) {
    std::vector<std::wstring> words;
    size_t i = 0;
    while (i < text.size()) {
        if (IsBlank(text[i])) {
            ++i;
            continue;
        }
        const size_t start = i;
        while (i < text.size() && !IsBlank(text[i])) ++i;
        words.emplace_back(text.substr(start, i - start));
    }
    return words;
}

// The --data-folder value split at its first quote: the folder before it, the
// swallowed words after it. False when a word goes on right behind the quote,
// which no closing quote explains.
bool SplitAtClosingQuote(const std::wstring& value, std::wstring& folder,
                         std::vector<std::wstring>& swallowed) {
    const size_t quote = value.find(L'"');
    folder = value.substr(0, quote);
    swallowed.clear();
    if (quote == std::wstring::npos) {
        return true;
    }
    const std::wstring_view rest = std::wstring_view(value).substr(quote + 1);
    if (!rest.empty() && !IsBlank(rest.front())) {
        return false;  // a quote inside a word: no closing quote, and no folder
    }
    swallowed = Words(rest);
    return true;
}

// The folder after a switch that takes one (name), with its closing quote
// handled as for --data-folder; the swallowed words go back on the line.
// False, with error set, when there is none or it was given before.
bool TakeFolder(std::vector<std::wstring>& arguments, size_t& i, const std::wstring name,
                std::optional<std::wstring>& target, std::wstring& error) {
    const std::wstring missing = name + L" kräver en sökväg till en mapp.";
    if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
        error = missing;
        return false;
    }
    if (target) {
        error = name + L" får bara anges en gång.";
        return false;
    }
    std::wstring folder;
    std::vector<std::wstring> swallowed;
    if (!SplitAtClosingQuote(arguments[++i], folder, swallowed)) {
        error = L"Sökvägen efter " + name + L" innehåller ett citattecken (\"): " + arguments[i];
        return false;
    }
    if (folder.empty()) {
        error = missing;
        return false;
    }
    target = folder;
    arguments.insert(arguments.begin() + static_cast<std::ptrdiff_t>(i) + 1, swallowed.begin(),
                     swallowed.end());
    return true;
}

// Why the options do not go together, in one sentence; empty when they do.
// --help and --version go with anything: they only show the help or the
// version.
std::wstring ConflictText(const Options& o) {
    if (o.help || o.version) {
        return L"";
    }
    if (o.logs && o.clean) {
        return L"--logs visar bara loggarna över tidigare rensningar och rensar inte, så det "
               L"går inte att kombinera med --clean.";
    }
    if (o.logs && o.json) {
        return L"--logs visar loggarna som text; --json gäller bara förhandsvisningen och "
               L"rensningen.";
    }
    if (o.logs && o.restore) {
        return L"--logs och --restore gör var sitt: kör dem var för sig.";
    }
    if (o.logs && (o.keep || o.dataFolder || o.moveTo || o.summary)) {
        return L"--logs visar loggarna över alla rensningar och tar inga andra val än --help.";
    }
    if (o.restore && o.clean) {
        return L"--restore lägger tillbaka det som en rensning flyttade undan, så det går "
               L"inte att kombinera med --clean, som rensar.";
    }
    if (o.restore && o.dataFolder) {
        return L"--restore lägger tillbaka i den Datamapp som förteckningen i mappen anger, "
               L"så --data-folder kan inte anges.";
    }
    if (o.restore && (o.keep || o.json)) {
        return L"--restore visar alltid varje post som text; --keep och --json gäller bara "
               L"förhandsvisningen och rensningen.";
    }
    if (o.summary && o.keep) {
        return kSummaryWithKeepText;
    }
    if (o.moveTo && !o.clean) {
        return L"--move-to flyttar undan det som en rensning tar bort, så det gäller bara "
               L"tillsammans med --clean.";
    }
    if (o.yes && !o.clean && !o.restore) {
        return L"--yes svarar ja på frågan före en rensning eller återställning, så det "
               L"gäller bara tillsammans med --clean eller --restore.";
    }
    return L"";
}

}  // namespace

ParseResult ParseOptions(std::vector<std::wstring> arguments) {
    ParseResult result;
    Options& options = result.options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::wstring argument = Canonical(arguments[i]);
        if (argument == L"--help" || argument == L"-h" || argument == L"/?") {
            options.help = true;
        } else if (argument == L"--version") {
            options.version = true;
        } else if (argument == L"--keep") {
            options.keep = true;
        } else if (argument == L"--summary") {
            options.summary = true;
        } else if (argument == L"--clean") {
            options.clean = true;
        } else if (argument == L"--yes") {
            options.yes = true;
        } else if (argument == L"--json") {
            options.json = true;
        } else if (argument == L"--logs") {
            options.logs = true;
            // A word after it that is no switch names the log to show.
            if (i + 1 < arguments.size() && !arguments[i + 1].empty() &&
                arguments[i + 1].front() != L'-' && arguments[i + 1] != L"/?") {
                options.log = arguments[++i];
            }
        } else if (argument == L"--data-folder" || argument == L"--move-to" ||
                   argument == L"--restore") {
            std::optional<std::wstring>& target = argument == L"--data-folder" ? options.dataFolder
                                                  : argument == L"--move-to"   ? options.moveTo
                                                                               : options.restore;
            if (!TakeFolder(arguments, i, argument, target, result.error)) {
                return result;
            }
        } else {
            result.error = L"Okänt argument: " + argument;
            if (const std::wstring guess = NearestOption(argument); !guess.empty()) {
                result.error += L"\nMenade du " + guess + L"?";
            }
            return result;
        }
    }
    result.error = ConflictText(options);
    return result;
}

std::wstring NearestOption(const std::wstring& word) {
    const std::wstring lower = AsciiLower(word);
    std::wstring nearest;
    for (const wchar_t* option : kLongOptions) {
        if (Edits(lower, option) <= 2) {
            if (!nearest.empty()) return L"";
            nearest = option;
        }
    }
    return nearest;
}

std::wstring VersionText() { return L"ORVCleanC " ORV_VERSION_WIDE L"\n"; }

std::wstring WithClosingBackslash(std::wstring folder) {
    if (!folder.empty() && folder.back() != L'\\' && folder.back() != L'/') {
        folder += L'\\';
    }
    return folder;
}

const wchar_t* HelpText() {
    return L"ORVCleanC visar vad en rensning av Orvantas Datamapp skulle radera och\n"
           L"varför, och rensar på begäran.\n"
           L"\n"
           L"Användning: ORVCleanC [--data-folder SÖKVÄG] [--keep | --summary] [--json]\n"
           L"            ORVCleanC [--data-folder SÖKVÄG] --clean [--move-to MAPP] [--yes]\n"
           L"                      [--summary] [--json]\n"
           L"            ORVCleanC --restore MAPP\\Rensning_<datum> [--yes] [--summary]\n"
           L"            ORVCleanC --logs [NUMMER | NAMN]\n"
           L"\n"
           L"Utan argument letar programmet upp Orvanta 8 och dess Datamapp precis som\n"
           L"fönsterprogrammet ORVCleanP, läser kontoregistret ORVW.AVS och visar varje\n"
           L"fil och mapp i Datamappen och i dess undermapp BACKUP som en rensning skulle\n"
           L"radera, och varför, med antal och storlek. Ingenting raderas eller ändras.\n"
           L"\n"
           L"  --data-folder SÖKVÄG  Arbeta i den här mappen (med dess ORVW.AVS) i stället\n"
           L"                        för den Datamapp som Orvanta anger. Fungerar även\n"
           L"                        där Orvanta inte är installerat.\n"
           L"  --keep                Visa även det som behålls, och varför.\n"
           L"  --summary             Visa bara summorna och utfallet, inte en rad för varje\n"
           L"                        post (förhandsvisningen, --clean och --restore); det\n"
           L"                        som inte kunde göras visas ändå. JSON-dokumentet är\n"
           L"                        detsamma.\n"
           L"  --clean               Rensa på riktigt, med samma regler som ORVCleanP.\n"
           L"                        Visar först Datamappen och det som raderas, som\n"
           L"                        förhandsvisningen, och frågar sedan om du vill\n"
           L"                        fortsätta.\n"
           L"  --move-to MAPP        Flytta i stället för att radera (med --clean): allt\n"
           L"                        som skulle raderas flyttas till en ny undermapp\n"
           L"                        Rensning_<datum> i MAPP, med en förteckning. MAPP\n"
           L"                        måste ligga utanför Datamappen.\n"
           L"  --restore MAPP        Lägg tillbaka allt i en sådan undermapp, i den\n"
           L"                        Datamapp som förteckningen anger och bara där, så\n"
           L"                        länge kontoregistret ORVW.AVS finns i den. Visar\n"
           L"                        Datamappen och hur mycket som läggs tillbaka och\n"
           L"                        frågar först. Det som har fått en ny fil eller\n"
           L"                        mapp på sin gamla plats ligger kvar; ingenting\n"
           L"                        skrivs över. Ges mappen från --move-to\n"
           L"                        visas rensningarna i den, nyaste först, med\n"
           L"                        kommandot som återställer var och en.\n"
           L"  --yes                 Fråga inte först (med --clean eller --restore).\n"
           L"                        Utan --yes läses svaret från standardinmatningen\n"
           L"                        (tangentbordet, en fil eller ett rör); är den NUL\n"
           L"                        eller saknas den, avslutas programmet med status 2\n"
           L"                        utan att göra något.\n"
           L"  --json                Skriv allt som ett JSON-dokument (UTF-8), för skript;\n"
           L"                        även när svaret på frågan är nej.\n"
           L"  --logs                Visa loggarna, nyaste först: när, vilket program,\n"
           L"                        vilken Datamapp, slag och utfall. Varje rensning\n"
           L"                        och återställning skriver en logg i\n"
           L"                        %LOCALAPPDATA%\\ORVClean\\Loggar.\n"
           L"  --logs NUMMER         Visa en logg, med dess nummer i listan eller namn.\n"
           L"  --help                Visa den här texten.\n"
           L"  --version             Visa programmets namn och version.\n"
           L"\n"
           L"En rapport som sparas i en fil (ORVCleanC > rapport.txt 2>&1) skrivs i UTF-8\n"
           L"med en BOM först, så att å, ä och ö visas rätt i Anteckningar (notepad\n"
           L"rapport.txt), i PowerShell (Get-Content rapport.txt) och i Kommandotolken\n"
           L"(chcp 65001, sedan type rapport.txt). JSON-dokumentet har ingen BOM; läs det\n"
           L"i PowerShell 5.1 med Get-Content -Encoding UTF8.\n"
           L"\n"
           L"Slutstatus (ERRORLEVEL):\n"
           L"  0  allt som skulle raderas raderades (eller flyttades), allt lades\n"
           L"     tillbaka, eller förhandsvisningen gick bra\n"
           L"  1  något som skulle raderas kunde inte raderas, en fil eller mapp kunde\n"
           L"     inte läsas, eller något kunde inte läggas tillbaka\n"
           L"  2  felaktiga argument, eller Orvanta 8 eller kontoregistret hittades inte\n"
           L"  3  du svarade inte ja på frågan; ingenting raderades eller lades tillbaka\n";
}

}  // namespace console
