#include "ui/list_dialog.h"

#include <commctrl.h>

#include <algorithm>

#include "ui/clipboard.h"
#include "ui/font.h"
#include "ui/modal_dialog.h"

namespace ui {
namespace {

constexpr int kMargin = kDialogMargin;
constexpr int kButtonWidth = kDialogButtonWidth;
constexpr int kButtonHeight = kDialogButtonHeight;
constexpr int kButtonGap = kDialogButtonGap;
constexpr int kListHeight = 320;
constexpr int kScrollBarRoom = 24;

struct ListState {
    const ListContent* content;
    Font font;
};

HWND AddControl(HWND dialog, const wchar_t* className, const wchar_t* text, DWORD style, int id,
                int left, int top, int width, int height, const Font& font) {
    return AddDialogControl(dialog, className, text, style, id,
                            RECT{left, top, left + width, top + height}, font);
}

void FillList(HWND list, const ListContent& content) {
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
    for (size_t r = 0; r < content.rows.size(); ++r) {
        const std::vector<std::wstring>& row = content.rows[r];
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = static_cast<int>(r);
        item.pszText = const_cast<wchar_t*>(row.empty() ? L"" : row[0].c_str());
        const LRESULT at = SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        for (size_t c = 1; c < row.size() && c < content.columns.size(); ++c) {
            LVITEMW cell{};
            cell.iSubItem = static_cast<int>(c);
            cell.pszText = const_cast<wchar_t*>(row[c].c_str());
            SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(at),
                         reinterpret_cast<LPARAM>(&cell));
        }
    }
}

void LayOut(HWND dialog, ListState& state) {
    state.font = DialogFont();
    const ListContent& content = *state.content;
    int listWidth = kScrollBarRoom;
    for (const ListColumn& column : content.columns) {
        listWidth += column.width;
    }
    listWidth = std::min(listWidth, GetSystemMetrics(SM_CXSCREEN) - 4 * kMargin);
    const int clientWidth = listWidth + 2 * kMargin;
    const int buttonTop = kMargin + kListHeight + kMargin;
    const int clientHeight = buttonTop + kButtonHeight + kMargin;

    HWND list = AddControl(
        dialog, WC_LISTVIEWW, L"",
        WS_BORDER | WS_TABSTOP | WS_GROUP | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER,
        kListViewId, kMargin, kMargin, listWidth, kListHeight, state.font);
    FillList(list, content);
    // The buttons at the right, the copy button first.
    int left = clientWidth - kMargin - 2 * kButtonWidth - kButtonGap;
    AddControl(dialog, L"BUTTON", content.copyCaption.c_str(),
               WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON, kListCopyId, left, buttonTop, kButtonWidth,
               kButtonHeight, state.font);
    left += kButtonWidth + kButtonGap;
    AddControl(dialog, L"BUTTON", content.closeCaption.c_str(), WS_TABSTOP | BS_PUSHBUTTON,
               IDCANCEL, left, buttonTop, kButtonWidth, kButtonHeight, state.font);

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
    if (!content.rows.empty()) {
        LVITEMW focused{};
        focused.stateMask = LVIS_FOCUSED | LVIS_SELECTED;
        focused.state = LVIS_FOCUSED | LVIS_SELECTED;
        SendMessageW(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&focused));
    }
    SetFocus(list);
}

INT_PTR HandleListMessage(HWND dialog, ListState& state, UINT message, WPARAM wParam) {
    switch (message) {
        case WM_INITDIALOG:
            LayOut(dialog, state);
            return FALSE;  // the focus is on the list
        case kCopyCommand:
            CopyToClipboard(dialog, state.content->copyText);
            SetWindowLongPtrW(dialog, DWLP_MSGRESULT, 1);
            return TRUE;
        case WM_COMMAND:
            if (HIWORD(wParam) != BN_CLICKED) {
                return FALSE;
            }
            switch (LOWORD(wParam)) {
                case kListCopyId:
                    CopyToClipboard(dialog, state.content->copyText);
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
    ListState state{&content, Font()};
    // A failure inside the list closes it, as Escape would.
    RunModalDialog(
        owner, content.title,
        [&state](HWND dialog, UINT message, WPARAM wParam) {
            return HandleListMessage(dialog, state, message, wParam);
        },
        IDCANCEL);
}

}  // namespace ui
