// A modal list in columns that behaves as Windows' lists: a heading's click
// sorts (again: the other way), parts stay under their row, a closing row
// stays last. A button and Ctrl+C copy it all. Centred on its owner.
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
    // Per number column, the value its text shows; a row without one sorts first.
    std::vector<std::int64_t> numbers;
    // Part of the nearest row above that is not: sorted among its parts.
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

// The rows' order by column, each row's parts under it and sorted among
// themselves; texts as the user's locale sorts them, ignoring case; a stable sort.
std::vector<std::size_t> SortedRows(const ListContent& content, std::size_t column, bool ascending);

}  // namespace ui
