/*
 * Creates the form's child windows from the system's own window classes and runs its open-file
 * dialog. A Create that takes a font stores it first and then goes through CreateChild, which
 * makes the window, hands it the font and registers the object with the form. Setting a label's or
 * an edit's text or adding buttons relies on that window, so Create comes first. Afterwards the
 * form calls back: TextColour when a control paints, HandleCommand and HandleNotify for messages.
 * The toolbar also subclasses its window for the keyboard; that procedure and the custom drawing
 * share focused_ and buttons_.
 */
#include "ui/controls.h"

#include <commdlg.h>

#include "ui/form.h"
#include "ui/style.h"

namespace ui {

std::wstring Control::Text() const {
    // One character more than the length, as GetWindowTextW also writes a closing null.
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(hwnd_)) + 1, L'\0');
    // The returned count leaves out the null, so the resize cuts it off; an empty window text
    // gives a buffer of 1 and a result of 0 characters.
    text.resize(
        static_cast<size_t>(GetWindowTextW(hwnd_, text.data(), static_cast<int>(text.size()))));
    return text;
}

void Control::SetText(const std::wstring& text) { SetWindowTextW(hwnd_, text.c_str()); }

// The ui:: is needed: inside the class the plain name finds this member, which would then call
// itself.
COLORREF Control::TextColour() const { return colour_ != CLR_INVALID ? colour_ : ui::TextColour(); }

void Control::CreateChild(Form& parent, const wchar_t* className, DWORD style, const RECT& bounds,
                          int id) {
    // bounds holds edges, while Windows wants a position and a size: left 10 and right 110 give a
    // width of 100. For a child window the menu argument carries the control id.
    hwnd_ = CreateWindowExW(0, className, L"", WS_CHILD | WS_VISIBLE | style, bounds.left,
                            bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top,
                            parent.Handle(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                            GetModuleHandleW(nullptr), nullptr);
    // The font is sent only here, so a Create must fill font_ before it calls CreateChild.
    if (font_.Get() != nullptr) {
        SetControlFont(hwnd_, font_);
    }
    // The form keeps a pointer to this object, so the object must stay in place for as long as the
    // form handles messages.
    parent.Register(*this);
}

void Label::Create(Form& parent, int left, int top, Font font, COLORREF colour) {
    font_ = std::move(font);
    colour_ = colour;
    // Starts with no size; SetText gives it one. SS_NOPREFIX keeps an ampersand as a plain
    // character, as DT_NOPREFIX does in TextExtent, so the measured and the drawn text agree.
    CreateChild(parent, L"STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX, RECT{left, top, left, top});
}

void Label::SetText(const std::wstring& text) {
    Control::SetText(text);
    const SIZE size = TextExtent(hwnd_, font_, text);
    // SWP_NOMOVE makes Windows ignore the two zeros, so the label grows or shrinks from its fixed
    // top left corner.
    SetWindowPos(hwnd_, nullptr, 0, 0, size.cx, size.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(hwnd_, nullptr, TRUE);
}

void Image::Create(Form& parent, int left, int top, const wchar_t* iconName, int size) {
    CreateChild(parent, L"STATIC", SS_ICON, RECT{left, top, left + size, top + size});
    // Loaded without LR_SHARED, so the icon is ours to free. The static control only uses it, and
    // icon_ must hold it while the window shows it.
    icon_.Reset(static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), iconName, IMAGE_ICON, size, size, 0)));
    SendMessageW(hwnd_, STM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon_.Get()));
}

void LabeledEdit::Create(Form& parent, const RECT& bounds, Font font, bool readOnly,
                         const std::wstring& labelText, Font labelFont, COLORREF labelColour) {
    font_ = std::move(font);
    CreateChild(parent, L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL | (readOnly ? ES_READONLY : 0),
                bounds);
    // Without a border the text lines up with its label.
    SendMessageW(hwnd_, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
    // The label's height is known only after SetText has measured it, so it is created at the
    // edit's own top and moved up below.
    EditLabel.Create(parent, bounds.left, bounds.top, std::move(labelFont), labelColour);
    EditLabel.SetText(labelText);
    RECT label;
    // These are screen coordinates, but only their difference is used.
    GetWindowRect(EditLabel.Handle(), &label);
    const int labelHeight = label.bottom - label.top;
    // With the edit's top at 100 and a label 13 high, the label goes to 100 - 3 - 13 = 84 and ends
    // at 97.
    SetWindowPos(EditLabel.Handle(), nullptr, bounds.left, bounds.top - kLabelSpacing - labelHeight,
                 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

namespace {

// Asks the edit for its font and compares the text with the whole client width, which is right
// because Create set both margins to 0. An exact match fits: in 200 pixels a text of 200 gets no
// tip, one of 201 does.
bool TextFits(HWND edit, const std::wstring& text) {
    const SIZE size =
        TextExtent(edit, reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0)), text);
    RECT client{};
    GetClientRect(edit, &client);
    return size.cx <= client.right - client.left;
}

}  // namespace

// Windows checks these sizes, given with each call: a size from headers
// that disagree with the system (packing, another Windows version) is refused.
static_assert(sizeof(TTTOOLINFOW) == (sizeof(void*) == 8 ? 72 : 48));
static_assert(sizeof(TBBUTTON) == (sizeof(void*) == 8 ? 32 : 20));
static_assert(sizeof(OPENFILENAMEW) == (sizeof(void*) == 8 ? 152 : 88));

// Drops the tip of the previous text first and adds a new one only when the new text is too wide,
// so the edit never has more than one tip.
void LabeledEdit::SetText(const std::wstring& text) {
    Control::SetText(text);
    // lpszText is not const, hence a writable copy; the tool tip keeps its own text, so this one
    // need only last until the message returns.
    std::wstring tipText = text;
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    // TTF_IDISHWND makes uId a window handle, so the tool is the whole edit. TTF_SUBCLASS lets the
    // tip watch the edit's mouse messages itself, with no relaying by the form.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = GetParent(hwnd_);
    tool.uId = reinterpret_cast<UINT_PTR>(hwnd_);
    tool.lpszText = tipText.data();
    // The old tool is found by hwnd and uId, so both must be the same values it was added with.
    if (tip_ != nullptr) {
        SendMessageW(tip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    if (TextFits(hwnd_, text)) {
        return;
    }
    if (tip_ == nullptr) {
        // Made when a text first fails to fit, then reused for later ones. TTS_NOPREFIX shows
        // ampersands as they are, and TTS_ALWAYSTIP shows the tip even while the form is inactive.
        tip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                               WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, GetParent(hwnd_),
                               nullptr, GetModuleHandleW(nullptr), nullptr);
    }
    SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

bool ImageList::Load(const wchar_t* bitmapName, int size) {
    // The strip is needed only during the call: ImageList_Add copies its pixels.
    // LR_CREATEDIBSECTION keeps the bitmap's own colour format instead of matching it to the
    // screen.
    const platform::UniqueBitmap strip(static_cast<HBITMAP>(LoadImageW(
        GetModuleHandleW(nullptr), bitmapName, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    if (!strip) {
        return false;
    }
    BITMAP info{};
    GetObjectW(strip.Get(), sizeof info, &info);
    // The width decides the number of pictures: a strip 96 pixels wide with size 32 makes room for
    // 3. size must not be 0.
    list_.Reset(ImageList_Create(size, size, ILC_COLOR32, info.bmWidth / size, 0));
    if (list_) {
        ImageList_Add(list_.Get(), strip.Get(), nullptr);
    }
    return list_.IsValid();
}

int ImageList::Count() const { return list_ ? ImageList_GetImageCount(list_.Get()) : 0; }

void ToolBar::Create(Form& parent, Font font, const ImageList& images, int buttonWidth,
                     int buttonHeight) {
    font_ = std::move(font);
    // The form places it (along its bottom edge), so the toolbar neither sizes
    // nor places itself.
    CreateChild(parent, TOOLBARCLASSNAME,
                WS_TABSTOP | WS_CLIPSIBLINGS | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS |
                    TBSTYLE_CUSTOMERASE | CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER,
                RECT{0, 0, 0, 0});
    // The toolbar must know the structure's size before the first button is added.
    SendMessageW(hwnd_, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    // The toolbar does not own the image list, so images has to live as long as the toolbar uses
    // it. The same pictures serve for the normal and the highlighted state.
    SendMessageW(hwnd_, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images.Get()));
    SendMessageW(hwnd_, TB_SETHOTIMAGELIST, 0, reinterpret_cast<LPARAM>(images.Get()));
    SendMessageW(hwnd_, TB_SETINDENT, 0, 0);
    // Kept because AddButtons has to set the size again.
    buttonSize_ = SIZE{buttonWidth, buttonHeight};
    SendMessageW(hwnd_, TB_SETBUTTONSIZE, 0, MAKELPARAM(buttonWidth, buttonHeight));
    // The smallest and the largest width are the same, so a caption cannot make its button wider
    // or narrower.
    SendMessageW(hwnd_, TB_SETBUTTONWIDTH, 0, MAKELPARAM(buttonWidth, buttonWidth));
    // The procedure gets this object's address with each message, so the object must outlive the
    // window.
    SetWindowSubclass(hwnd_, &ToolBar::KeyboardProc, 0, reinterpret_cast<DWORD_PTR>(this));
}

LRESULT CALLBACK ToolBar::KeyboardProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR, DWORD_PTR self) {
    ToolBar& bar = *reinterpret_cast<ToolBar*>(self);
    switch (message) {
        case WM_GETDLGCODE:
            // The toolbar's own answer comes first and OnGetDlgCode adds to it. lParam is the
            // message being asked about, or null for a general question.
            return bar.OnGetDlgCode(DefSubclassProc(hwnd, message, wParam, lParam),
                                    reinterpret_cast<const MSG*>(lParam));
        case WM_KEYDOWN:
            if (bar.OnKeyDown(wParam, lParam)) {
                return 0;
            }
            break;
        case WM_CHAR:
            // The characters of Enter and Space did their work as keys.
            if (wParam == L'\r' || wParam == L' ') {
                return 0;
            }
            break;
        case WM_SETFOCUS: {
            // The toolbar handles the focus first, so that the highlight set by OnFocusFrom comes
            // last and stays.
            const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
            bar.OnFocusFrom(reinterpret_cast<HWND>(wParam));
            return result;
        }
        case WM_KILLFOCUS:
            // Away from the toolbar no button looks chosen by the keyboard.
            SendMessageW(hwnd, TB_SETHOTITEM, static_cast<WPARAM>(-1), 0);
            // The repaint removes the focus rectangle. focused_ is kept, so the same button is
            // chosen when the window becomes active again.
            InvalidateRect(hwnd, nullptr, TRUE);
            break;
        case WM_NCDESTROY:
            // The subclass must be gone before the window is; the message still goes on to the
            // toolbar below.
            RemoveWindowSubclass(hwnd, &ToolBar::KeyboardProc, 0);
            break;
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

// start itself is not tested first, so -1 and the button count are valid starts from which one
// step reaches an end. With button, separator, button, a step of 1 from 0 skips 1 and returns 2.
int ToolBar::ButtonFrom(int start, int step, bool wrap) const {
    const int count = static_cast<int>(buttons_.size());
    int index = start;
    // At most one full round, so a toolbar with only separators ends with -1 instead of looping
    // on.
    for (int tried = 0; tried < count; ++tried) {
        index += step;
        if (index < 0 || index >= count) {
            if (!wrap) {
                return -1;
            }
            // count is added first because % keeps the sign: with 3 items, -1 becomes 2 and 3
            // becomes 0.
            index = (index + count) % count;
        }
        if (buttons_[static_cast<size_t>(index)]->Kind == ToolButtonKind::Button) {
            return index;
        }
    }
    return -1;
}

void ToolBar::FocusButton(int index) {
    // ButtonFrom found nothing in that direction, so the present choice stays.
    if (index < 0) {
        return;
    }
    focused_ = index;
    // The highlight the toolbar gives the button under the mouse follows the
    // keyboard too, as in the system's own toolbars; the focus rectangle
    // stays on the focused button wherever the mouse goes.
    SendMessageW(hwnd_, TB_SETHOTITEM, static_cast<WPARAM>(index), 0);
    InvalidateRect(hwnd_, nullptr, TRUE);
}

// Tells the dialog navigation which keys to leave to the toolbar. DLGC_WANTARROWS claims the
// arrows in general, DLGC_WANTMESSAGE only the key now being asked about.
LRESULT ToolBar::OnGetDlgCode(LRESULT code, const MSG* message) const {
    code |= DLGC_WANTARROWS;
    if (message == nullptr || message->message != WM_KEYDOWN) {
        return code;
    }
    switch (message->wParam) {
        case VK_RETURN:
        case VK_SPACE:
            return code | DLGC_WANTMESSAGE;
        case VK_TAB: {
            // Tab stays in the toolbar while there is a button in its
            // direction; at the ends the dialog navigation moves on.
            const int step = GetKeyState(VK_SHIFT) < 0 ? -1 : 1;
            // With buttons at 0, 1 and 2 and the focus on 2, Tab finds -1 and is left to the
            // dialog, while Shift+Tab finds 1 and is claimed.
            return ButtonFrom(focused_, step, false) >= 0 ? code | DLGC_WANTMESSAGE : code;
        }
        default:
            return code;
    }
}

// True means the key is used up and the toolbar's own key handling does not see it.
bool ToolBar::OnKeyDown(WPARAM key, LPARAM flags) {
    switch (key) {
        case VK_LEFT:
        case VK_UP:
            FocusButton(ButtonFrom(focused_, -1, true));
            return true;
        case VK_RIGHT:
        case VK_DOWN:
            FocusButton(ButtonFrom(focused_, 1, true));
            return true;
        case VK_HOME:
            FocusButton(ButtonFrom(-1, 1, false));
            return true;
        case VK_END:
            FocusButton(ButtonFrom(static_cast<int>(buttons_.size()), -1, false));
            return true;
        case VK_TAB:
            // The same search as in OnGetDlgCode, which claimed the key because it found a button.
            FocusButton(ButtonFrom(focused_, GetKeyState(VK_SHIFT) < 0 ? -1 : 1, false));
            return true;
        case VK_RETURN:
        case VK_SPACE: {
            // A key held down presses once, not once per repeat.
            const bool repeat = (flags & (1 << 30)) != 0;
            if (!repeat && focused_ >= 0) {
                // The id travels in the low word, where the form reads it, and comes back through
                // HandleCommand.
                const int id = buttons_[static_cast<size_t>(focused_)]->CommandId;
                // The way a click goes: a command to the form.
                SendMessageW(GetParent(hwnd_), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                             reinterpret_cast<LPARAM>(hwnd_));
            }
            // A repeat or a missing button also uses up the key.
            return true;
        }
        default:
            return false;
    }
}

void ToolBar::OnFocusFrom(HWND previous) {
    // Coming from another control of the form, by Tab or Shift+Tab, the
    // focus lands on the button at that end; coming back to the window, it
    // stays where it was.
    const bool fromSibling = previous != nullptr && GetParent(previous) == GetParent(hwnd_);
    int index = focused_;
    if (index < 0 || fromSibling) {
        // Shift held down means Shift+Tab, which enters from the far end and so takes the last
        // button.
        const bool backwards = fromSibling && GetKeyState(VK_SHIFT) < 0;
        index = backwards ? ButtonFrom(static_cast<int>(buttons_.size()), -1, false)
                          : ButtonFrom(-1, 1, false);
    }
    FocusButton(index);
}

void ToolBar::AddButtons(std::vector<ToolButton*> buttons) {
    std::vector<TBBUTTON> items;
    for (ToolButton* b : buttons) {
        // Separators take a number too, so an id minus kFirstCommandId is the index in buttons_,
        // also after a second call. Button, separator, button get 100, 101 and 102.
        b->CommandId = kFirstCommandId + static_cast<int>(buttons_.size());
        buttons_.push_back(b);
        TBBUTTON item{};
        item.idCommand = b->CommandId;
        if (b->Kind == ToolButtonKind::Separator) {
            item.fsStyle = BTNS_SEP;
            item.iBitmap = b->Width;  // a separator's width
        } else {
            item.fsStyle = BTNS_BUTTON;
            item.fsState = TBSTATE_ENABLED;
            item.iBitmap = b->ImageIndex;
            item.iString = reinterpret_cast<INT_PTR>(b->Caption.c_str());
        }
        items.push_back(item);
    }
    SendMessageW(hwnd_, TB_ADDBUTTONSW, items.size(), reinterpret_cast<LPARAM>(items.data()));
    // The toolbar sizes its buttons to their captions as they are added;
    // the design's size is set again once they are there, so it holds.
    SendMessageW(hwnd_, TB_SETBUTTONSIZE, 0, MAKELPARAM(buttonSize_.cx, buttonSize_.cy));
}

const ToolButton* ToolBar::ByCommand(int id) const {
    for (const ToolButton* b : buttons_) {
        // Separators carry ids as well, so the kind is tested too.
        if (b->CommandId == id && b->Kind == ToolButtonKind::Button) {
            return b;
        }
    }
    return nullptr;
}

bool ToolBar::HandleCommand(int id) {
    const ToolButton* button = ByCommand(id);
    if (button == nullptr) {
        return false;
    }
    // A button without an action still owns its id, so the answer is true either way.
    if (button->OnClick) {
        button->OnClick();
    }
    return true;
}

// The form offers notifications from other windows too, hence the tests of hwndFrom. NMHDR is the
// first member of the larger structures, and the code tells which one it is.
bool ToolBar::HandleNotify(const NMHDR& header, LRESULT& result) {
    if (header.hwndFrom == hwnd_ && header.code == TBN_GETINFOTIPW) {
        auto& tip = *reinterpret_cast<NMTBGETINFOTIPW*>(const_cast<NMHDR*>(&header));
        const ToolButton* button = ByCommand(tip.iItem);
        if (button != nullptr && tip.pszText != nullptr && tip.cchTextMax > 0) {
            // Copies into the sender's buffer, cut to cchTextMax characters with the closing null
            // included.
            lstrcpynW(tip.pszText, button->Hint.c_str(), tip.cchTextMax);
        }
        result = 0;
        return true;
    }
    if (header.hwndFrom == hwnd_ && header.code == NM_CUSTOMDRAW) {
        const auto& draw = *reinterpret_cast<const NMTBCUSTOMDRAW*>(&header);
        // This stage comes because of TBSTYLE_CUSTOMERASE. CDRF_SKIPDEFAULT keeps the toolbar from
        // erasing over the strip and the one-pixel line at its top.
        if (draw.nmcd.dwDrawStage == CDDS_PREERASE) {
            RECT strip;
            GetClientRect(hwnd_, &strip);
            const platform::UniqueBrush fill(CreateSolidBrush(ToolBarColour()));
            FillRect(draw.nmcd.hdc, &strip, fill.Get());
            RECT edge{strip.left, strip.top, strip.right, strip.top + 1};
            const platform::UniqueBrush line(CreateSolidBrush(ToolBarEdgeColour()));
            FillRect(draw.nmcd.hdc, &edge, line.Get());
            result = CDRF_SKIPDEFAULT;
            return true;
        }
        // In the item stages dwItemSpec is a command id, not an index, so the focused button's id
        // is compared.
        const bool focusedItem =
            focused_ >= 0 && GetFocus() == hwnd_ &&
            draw.nmcd.dwItemSpec ==
                static_cast<DWORD_PTR>(buttons_[static_cast<size_t>(focused_)]->CommandId);
        switch (draw.nmcd.dwDrawStage) {
            case CDDS_PREPAINT:
                // Without this answer the toolbar would not report the single buttons.
                result = CDRF_NOTIFYITEMDRAW;
                return true;
            case CDDS_ITEMPREPAINT:
                result = focusedItem ? CDRF_NOTIFYPOSTPAINT : CDRF_DODEFAULT;
                return true;
            case CDDS_ITEMPOSTPAINT:
                // Drawn after the button, so the rectangle lies on top of it, 3 pixels inside each
                // edge.
                if (focusedItem) {
                    RECT focus = draw.nmcd.rc;
                    InflateRect(&focus, -3, -3);
                    DrawFocusRect(draw.nmcd.hdc, &focus);
                }
                result = CDRF_DODEFAULT;
                return true;
            default:
                result = CDRF_DODEFAULT;
                return true;
        }
    }
    return false;
}

// The option bits and the system's flags differ, so they are paired one by one: ofPathMustExist is
// 0x100, OFN_PATHMUSTEXIST is 0x800. Bits without a pair are dropped.
DWORD OpenDialog::SystemFlags(unsigned options) {
    struct Pair {
        unsigned option;
        DWORD flag;
    } const pairs[] = {
        {ofReadOnly, OFN_READONLY},           {ofHideReadOnly, OFN_HIDEREADONLY},
        {ofNoChangeDir, OFN_NOCHANGEDIR},     {ofPathMustExist, OFN_PATHMUSTEXIST},
        {ofFileMustExist, OFN_FILEMUSTEXIST}, {ofNoNetworkButton, OFN_NONETWORKBUTTON},
        {ofEnableSizing, OFN_ENABLESIZING},
    };
    DWORD flags = OFN_EXPLORER;
    for (const Pair& p : pairs) {
        if (options & p.option) {
            flags |= p.flag;
        }
    }
    return flags;
}

bool OpenDialog::Execute(HWND owner) {
    // "A|*.a|B|*.b" becomes "A\0*.a\0B\0*.b\0\0".
    std::wstring filter = Filter;
    for (wchar_t& c : filter) {
        if (c == L'|') {
            c = L'\0';
        }
    }
    // The list must end with two nulls: "Text|*.txt" has 10 characters and becomes 12.
    filter.append(2, L'\0');
    // Room for any path Windows can give, not only MAX_PATH.
    std::wstring buffer(32768, L'\0');
    // The previous name is offered again; at most 32767 characters are copied, so a closing null
    // remains.
    FileName.copy(buffer.data(), buffer.size() - 1);

    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = filter.c_str();
    // Filters count from 1, so this is the first pair.
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = buffer.data();
    ofn.nMaxFile = static_cast<DWORD>(buffer.size());
    ofn.lpstrInitialDir = InitialDir.empty() ? nullptr : InitialDir.c_str();
    ofn.Flags = SystemFlags(Options);
    // Cancelling and failing both end here, with FileName unchanged because the dialog wrote only
    // to buffer.
    if (!GetOpenFileNameW(&ofn)) {
        return false;
    }
    // Through c_str() the copy stops at the first null instead of taking all 32768 characters.
    FileName.assign(buffer.c_str());
    return true;
}

}  // namespace ui
