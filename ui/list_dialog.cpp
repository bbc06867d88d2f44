#include "ui/list_dialog.h"

#include <commctrl.h>

#include <algorithm>

#include "platform/callback_guard.h"
#include "ui/clipboard.h"
#include "ui/font.h"
#include "ui/style.h"

namespace ui {
namespace {

constexpr int kMargin = 12;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kButtonGap = 8;
constexpr int kListHeight = 320;
constexpr int kScrollBarRoom = 24;

struct ListState {
    const ListContent* content;
    Font font;
    platform::CallbackGuard guard;
};

HWND AddControl(HWND dialog, const wchar_t* className, const wchar_t* text, DWORD style, int id,
                int left, int top, int width, int height, const Font& font) {
    HWND control = CreateWindowExW(
        0, className, text, WS_CHILD | WS_VISIBLE | style, left, top, width, height, dialog,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font.Get()), TRUE);
    return control;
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
    const Style* style = StyleManager::ActiveStyle();
    state.font = style ? MakeFont(style->fontName, style->fontHeight, false) : MessageFont();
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
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
            if (StyleManager::ActiveStyle() == nullptr) {
                return FALSE;
            }
            SetTextColor(reinterpret_cast<HDC>(wParam), TextColour());
            SetBkColor(reinterpret_cast<HDC>(wParam), FaceColour());
            return reinterpret_cast<INT_PTR>(FaceBrush());
    }
    return FALSE;
}

INT_PTR CALLBACK ListProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* state = reinterpret_cast<ListState*>(GetWindowLongPtrW(dialog, DWLP_USER));
    if (message == WM_INITDIALOG) {
        state = reinterpret_cast<ListState*>(lParam);
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    }
    if (state == nullptr) {
        return FALSE;
    }
    const INT_PTR handled = state->guard.Run(
        INT_PTR{-1}, [&] { return HandleListMessage(dialog, *state, message, wParam); });
    if (handled == -1 && state->guard.Caught()) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    }
    return handled;
}

}  // namespace

void ListDlg(HWND owner, const ListContent& content) {
    // An in-memory template with no controls, as the message dialog's.
    std::vector<WORD> buffer(sizeof(DLGTEMPLATE) / sizeof(WORD) + 2 + content.title.size() + 1, 0);
    auto* dialogTemplate = reinterpret_cast<DLGTEMPLATE*>(buffer.data());
    dialogTemplate->style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    WORD* tail = buffer.data() + sizeof(DLGTEMPLATE) / sizeof(WORD);
    tail[0] = 0;  // no menu
    tail[1] = 0;  // the standard dialog class
    std::copy(content.title.begin(), content.title.end(), tail + 2);

    ListState state{&content, Font(), {}};
    const CtrlCToDialogs copyKey;
    DialogBoxIndirectParamW(GetModuleHandleW(nullptr), dialogTemplate, owner, &ListProc,
                            reinterpret_cast<LPARAM>(&state));
    state.guard.RethrowIfCaught();
}

}  // namespace ui
