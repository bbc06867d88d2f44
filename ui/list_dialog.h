// A modal list in columns, as Windows' lists behave: rows of texts, some of
// them the parts of the row above them (shown under it, and kept with it
// whatever the order), a closing row that stays last, and a click on a
// column's heading that sorts by it (a second click the other way). A button
// copies it all, and says so for a moment; Ctrl+C copies too. Escape, the
// close button and the close control close it. It is centred on its owner
// and disables it while it is open.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ui {

struct ListColumn {
    std::wstring caption;
    int width = 100;  // in pixels
    bool alignRight = false;
    bool sortsByNumber = false;  // by the rows' numbers (a size), not by their texts
};

struct ListRow {
    std::vector<std::wstring> cells;  // one text per column
    // Per column, where the column sorts by number: the value its text
    // shows; a row without one sorts first.
    std::vector<std::int64_t> numbers;
    // Part of the nearest row above it that is not: sorted among that row's
    // parts, and moved with it.
    bool partOfAbove = false;
};

struct ListContent {
    std::wstring title;
    std::vector<ListColumn> columns;
    std::vector<ListRow> rows;
    std::vector<std::wstring> closingRow;  // shown last whatever the order; empty for none
    std::wstring copyText;                 // what copying puts on the clipboard
    std::wstring copyCaption;
    std::wstring copiedCaption;  // the copy button's caption for a moment after a copy
    std::wstring closeCaption;
};

// Control ids inside the list dialog, for the tests that drive it.
inline constexpr int kListViewId = 30;
inline constexpr int kListCopyId = 31;

void ListDlg(HWND owner, const ListContent& content);

// The order the rows are shown in, sorted by column (ascending or not): each
// row with its parts under it, the parts sorted among themselves. Texts
// compare as the user's locale sorts them, without regard to case; rows that
// compare equal keep the order they were given in.
std::vector<std::size_t> SortedRows(const ListContent& content, std::size_t column, bool ascending);

}  // namespace ui
