// A modal list in columns: rows of texts, a button that copies them all, and
// one that closes the list. Ctrl+C copies too; Escape, the close button and
// the close control close it. It is centred on its owner and disables it
// while it is open.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace ui {

struct ListColumn {
    std::wstring caption;
    int width = 100;  // in pixels
    bool alignRight = false;
};

struct ListContent {
    std::wstring title;
    std::vector<ListColumn> columns;
    std::vector<std::vector<std::wstring>> rows;  // one text per column
    std::wstring copyText;                        // what copying puts on the clipboard
    std::wstring copyCaption;
    std::wstring closeCaption;
};

// Control ids inside the list dialog, for the tests that drive it.
inline constexpr int kListViewId = 30;
inline constexpr int kListCopyId = 31;

void ListDlg(HWND owner, const ListContent& content);

}  // namespace ui
