#include "ui/list_dialog.h"

#include <commctrl.h>

#include <algorithm>

#include "ui/clipboard.h"
#include "ui/font.h"
#include "ui/modal_dialog.h"

namespace ui {
namespace {

constexpr int kListHeight = 320;
constexpr int kScrollBarRoom = 24;

constexpr UINT_PTR kCopiedTimer = 1;
constexpr UINT kCopiedMilliseconds = 1500;

struct ListState {
    const ListContent* content;
    Font font;
    std::vector<std::size_t> order;  // the rows as shown
    int sortColumn = -1;             // none: the order the rows were given in
    bool ascending = true;
};

HWND AddControl(HWND dialog, const wchar_t* className, const wchar_t* text, DWORD style, int id,
                int left, int top, int width, int height, const Font& font) {
    return AddDialogControl(dialog, className, text, style, id,
                            RECT{left, top, left + width, top + height}, font);
}

void AddRow(HWND list, int at, const std::vector<std::wstring>& cells, std::size_t columns) {
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = at;
    item.pszText = const_cast<wchar_t*>(cells.empty() ? L"" : cells[0].c_str());
    const LRESULT added = SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    for (std::size_t c = 1; c < cells.size() && c < columns; ++c) {
        LVITEMW cell{};
        cell.iSubItem = static_cast<int>(c);
        cell.pszText = const_cast<wchar_t*>(cells[c].c_str());
        SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(added),
                     reinterpret_cast<LPARAM>(&cell));
    }
}

void AddColumns(HWND list, const ListContent& content) {
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    for (size_t c = 0; c < content.columns.size(); ++c) {
        const ListColumn& column = content.columns[c];
        LVCOLUMNW lvc{};
        lvc.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
        lvc.fmt = column.alignRight && c > 0 ? LVCFMT_RIGHT : LVCFMT_LEFT;
        lvc.cx = column.width;
        lvc.pszText = const_cast<wchar_t*>(column.caption.c_str());
        lvc.iSubItem = static_cast<int>(c);
        SendMessageW(list, LVM_INSERTCOLUMNW, c, reinterpret_cast<LPARAM>(&lvc));
    }
}

// The rows in the state's order, then the closing row; the first row keeps
// the focus.
void FillRows(HWND list, const ListState& state) {
    const ListContent& content = *state.content;
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
    int at = 0;
    for (std::size_t r : state.order) {
        AddRow(list, at++, content.rows[r].cells, content.columns.size());
    }
    if (!content.closingRow.empty()) {
        AddRow(list, at++, content.closingRow, content.columns.size());
    }
    if (at > 0) {
        LVITEMW focused{};
        focused.stateMask = LVIS_FOCUSED | LVIS_SELECTED;
        focused.state = LVIS_FOCUSED | LVIS_SELECTED;
        SendMessageW(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&focused));
    }
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

// The heading of the sorted column shows which way it sorts.
void MarkSortedColumn(HWND list, const ListState& state) {
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    const int columns = static_cast<int>(state.content->columns.size());
    for (int c = 0; c < columns; ++c) {
        HDITEMW item{};
        item.mask = HDI_FORMAT;
        SendMessageW(header, HDM_GETITEMW, c, reinterpret_cast<LPARAM>(&item));
        item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
        if (c == state.sortColumn) {
            item.fmt |= state.ascending ? HDF_SORTUP : HDF_SORTDOWN;
        }
        SendMessageW(header, HDM_SETITEMW, c, reinterpret_cast<LPARAM>(&item));
    }
}

void SortBy(HWND list, ListState& state, int column) {
    state.ascending = column == state.sortColumn ? !state.ascending : true;
    state.sortColumn = column;
    state.order = SortedRows(*state.content, static_cast<std::size_t>(column), state.ascending);
    FillRows(list, state);
    MarkSortedColumn(list, state);
}

void Copy(HWND dialog, const ListState& state) {
    if (!CopyToClipboard(dialog, state.content->copyText)) {
        return;
    }
    if (!state.content->copiedCaption.empty()) {
        SetDlgItemTextW(dialog, kListCopyId, state.content->copiedCaption.c_str());
        SetTimer(dialog, kCopiedTimer, kCopiedMilliseconds, nullptr);
    }
}

void LayOut(HWND dialog, ListState& state) {
    state.font = DialogFont();
    const ListContent& content = *state.content;
    int listWidth = kScrollBarRoom;
    for (const ListColumn& column : content.columns) {
        listWidth += column.width;
    }
    listWidth = std::min(listWidth, GetSystemMetrics(SM_CXSCREEN) - 4 * kDialogMargin);
    const int clientWidth = listWidth + 2 * kDialogMargin;
    const int buttonTop = kDialogMargin + kListHeight + kDialogMargin;
    const int clientHeight = buttonTop + kDialogButtonHeight + kDialogMargin;

    HWND list =
        AddControl(dialog, WC_LISTVIEWW, L"",
                   WS_BORDER | WS_TABSTOP | WS_GROUP | LVS_REPORT | LVS_SHOWSELALWAYS, kListViewId,
                   kDialogMargin, kDialogMargin, listWidth, kListHeight, state.font);
    AddColumns(list, content);
    for (std::size_t r = 0; r < content.rows.size(); ++r) {
        state.order.push_back(r);
    }
    FillRows(list, state);
    // The buttons at the right, the copy button first.
    int left = clientWidth - kDialogMargin - 2 * kDialogButtonWidth - kDialogButtonGap;
    AddControl(dialog, L"BUTTON", content.copyCaption.c_str(),
               WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON, kListCopyId, left, buttonTop,
               kDialogButtonWidth, kDialogButtonHeight, state.font);
    left += kDialogButtonWidth + kDialogButtonGap;
    AddControl(dialog, L"BUTTON", content.closeCaption.c_str(), WS_TABSTOP | BS_PUSHBUTTON,
               IDCANCEL, left, buttonTop, kDialogButtonWidth, kDialogButtonHeight, state.font);

    // Centred on the owner (the dialog it was opened from), or the screen.
    RECT frame{0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_EXSTYLE)));
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    RECT around{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (HWND owner = GetWindow(dialog, GW_OWNER)) {
        GetWindowRect(owner, &around);
    }
    const int x = std::max(0, static_cast<int>((around.left + around.right - width) / 2));
    const int y = std::max(0, static_cast<int>((around.top + around.bottom - height) / 2));
    SetWindowPos(dialog, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    SetFocus(list);
}

INT_PTR HandleListMessage(HWND dialog, ListState& state, UINT message, WPARAM wParam,
                          LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            LayOut(dialog, state);
            return FALSE;  // the focus is on the list
        case kCopyCommand:
            Copy(dialog, state);
            SetWindowLongPtrW(dialog, DWLP_MSGRESULT, 1);
            return TRUE;
        case WM_TIMER:
            if (wParam != kCopiedTimer) {
                return FALSE;
            }
            KillTimer(dialog, kCopiedTimer);
            SetDlgItemTextW(dialog, kListCopyId, state.content->copyCaption.c_str());
            return TRUE;
        case WM_NOTIFY: {
            const auto* notice = reinterpret_cast<const NMHDR*>(lParam);
            if (notice->idFrom == kListViewId && notice->code == LVN_COLUMNCLICK) {
                SortBy(notice->hwndFrom, state,
                       reinterpret_cast<const NMLISTVIEW*>(lParam)->iSubItem);
                return TRUE;
            }
            return FALSE;
        }
        case WM_COMMAND:
            if (HIWORD(wParam) != BN_CLICKED) {
                return FALSE;
            }
            switch (LOWORD(wParam)) {
                case kListCopyId:
                    Copy(dialog, state);
                    return TRUE;
                case IDOK:
                case IDCANCEL:  // Escape and the close button
                    EndDialog(dialog, IDCANCEL);
                    return TRUE;
            }
            return FALSE;
        case WM_CLOSE:
            EndDialog(dialog, IDCANCEL);
            return TRUE;
    }
    return FALSE;
}

}  // namespace

void ListDlg(HWND owner, const ListContent& content) {
    ListState state{&content, Font(), {}, -1, true};
    // A failure inside the list closes it, as Escape would.
    RunModalDialog(
        owner, content.title,
        [&state](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
            return HandleListMessage(dialog, state, message, wParam, lParam);
        },
        IDCANCEL);
}

std::vector<std::size_t> SortedRows(const ListContent& content, std::size_t column,
                                    bool ascending) {
    const bool byNumber = column < content.columns.size() && content.columns[column].sortsByNumber;
    // Negative, zero or positive, as a before, like or after b.
    auto compare = [&](std::size_t a, std::size_t b) {
        const ListRow& x = content.rows[a];
        const ListRow& y = content.rows[b];
        if (byNumber) {
            const std::int64_t m = column < x.numbers.size() ? x.numbers[column] : -1;
            const std::int64_t n = column < y.numbers.size() ? y.numbers[column] : -1;
            return m < n ? -1 : (m > n ? 1 : 0);
        }
        const std::wstring& s = column < x.cells.size() ? x.cells[column] : std::wstring();
        const std::wstring& t = column < y.cells.size() ? y.cells[column] : std::wstring();
        return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, s.c_str(),
                              static_cast<int>(s.size()), t.c_str(), static_cast<int>(t.size())) -
               CSTR_EQUAL;
    };
    auto before = [&](std::size_t a, std::size_t b) {
        const int c = compare(a, b);
        return ascending ? c < 0 : c > 0;
    };
    // Each row that is no part, with its parts.
    std::vector<std::vector<std::size_t>> groups;
    for (std::size_t r = 0; r < content.rows.size(); ++r) {
        if (groups.empty() || !content.rows[r].partOfAbove) {
            groups.push_back({});
        }
        groups.back().push_back(r);
    }
    for (std::vector<std::size_t>& group : groups) {
        const bool headed = !content.rows[group.front()].partOfAbove;
        std::stable_sort(group.begin() + (headed ? 1 : 0), group.end(), before);
    }
    std::stable_sort(groups.begin(), groups.end(),
                     [&](const auto& g, const auto& h) { return before(g.front(), h.front()); });
    std::vector<std::size_t> order;
    for (const std::vector<std::size_t>& group : groups) {
        order.insert(order.end(), group.begin(), group.end());
    }
    return order;
}

}  // namespace ui
