/*
 * Finds the windows of a process, reads what they show and works them, also when they belong to
 * another process. Lookups of top-level windows share one EnumWindows search, and the waits repeat
 * a lookup until it gives a window. Reads are sent and wait for the answer, while clicks, single
 * keys and the close command are posted, so the caller goes on even if the target enters a modal
 * loop. Control messages that fill a structure are given an address in the control's own process,
 * and the result is copied back from there. Pictures are taken from the screen, so whatever covers
 * the window is in them too.
 */
#include "tests/ui/window_driver.h"

#include <commctrl.h>

#include <algorithm>

#include "platform/callback_guard.h"
#include "platform/handle.h"
#include "tests/support/fixtures.h"
#include "ui/message_dialog.h"

namespace testdriver {

std::wstring WindowText(HWND window) {
    DWORD_PTR length = 0;
    // A hung window gives an empty text instead of blocking the caller. The system itself carries
    // WM_GETTEXT and its length message across processes, so no remote buffer is needed here.
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length)) {
        return {};
    }
    // WM_GETTEXT counts the terminating null in the size it is given: for "OK" the length is 2,
    // the buffer 3, and the resize below takes the null off again.
    std::wstring text(length + 1, L'\0');
    DWORD_PTR got = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                        SMTO_ABORTIFHUNG, 5000, &got);
    // The reported length may be more than the text has, and the text may change between the two
    // messages, so the smaller count is kept.
    text.resize(std::min<size_t>(got, length));
    return text;
}

std::wstring ClassName(HWND window) {
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

std::vector<HWND> Children(HWND parent) {
    std::vector<HWND> children;
    for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        children.push_back(child);
    }
    return children;
}

HWND ChildById(HWND parent, int id) {
    // The parent's own controls first: ids are unique only among siblings,
    // and controls nested in others (a list inside a shell view) reuse them.
    const std::vector<HWND> children = Children(parent);
    for (HWND child : children) {
        if (GetDlgCtrlID(child) == id) {
            return child;
        }
    }
    // Depth first: the whole subtree of one child is searched before the next child's, so a deep
    // match under the first child wins over a shallower one under the second.
    for (HWND child : children) {
        if (HWND inner = ChildById(child, id)) {
            return inner;
        }
    }
    return nullptr;
}

namespace {
// What one enumeration looks for and has found. It lives on the stack of TopLevel, which is long
// enough because EnumWindows returns only after its last callback.
struct Search {
    DWORD processId;
    // nullptr accepts windows of every class.
    const wchar_t* className;
    bool visibleOnly;
    std::vector<HWND> found;
    platform::CallbackGuard guard;
};

BOOL CALLBACK Collect(HWND window, LPARAM param) {
    auto& search = *reinterpret_cast<Search*>(param);
    // An exception from the string or vector work must not unwind through the system's frames
    // between this callback and TopLevel, so the body runs inside the guard. A callback's FALSE
    // ends the enumeration, TRUE goes on to the next window.
    return search.guard.Run(FALSE, [&] {
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        // The class name is fetched last, when process and visibility already match. It is
        // compared with case, unlike the class checks in ReadDialog, so callers must spell it as
        // registered.
        if (pid == search.processId && (!search.visibleOnly || IsWindowVisible(window)) &&
            (search.className == nullptr || ClassName(window) == search.className)) {
            search.found.push_back(window);
        }
        return TRUE;
    });
}

std::vector<HWND> TopLevel(DWORD processId, const wchar_t* className, bool visibleOnly) {
    Search search{processId, className, visibleOnly, {}, {}};
    EnumWindows(&Collect, reinterpret_cast<LPARAM>(&search));
    // Back in our own frames, a caught exception can go on to the caller; this comes before the
    // possibly incomplete list is used.
    search.guard.RethrowIfCaught();
    return search.found;
}
}  // namespace

std::vector<HWND> VisibleWindows(DWORD processId) { return TopLevel(processId, nullptr, true); }

std::vector<HWND> WindowsOfClass(DWORD processId, const wchar_t* className) {
    return TopLevel(processId, className, false);
}

HWND WaitFor(const std::function<HWND()>& find, DWORD timeoutMs) {
    HWND window = nullptr;
    // Each try stores its result, so the handle returned is the very one that ended the wait, with
    // no second lookup that could give another.
    testsupport::WaitUntil([&] { return (window = find()) != nullptr; }, timeoutMs);
    return window;
}

HWND FindDialog(DWORD processId) {
    // With several dialogs open, the first one the enumeration gives is taken.
    std::vector<HWND> dialogs = TopLevel(processId, L"#32770", true);
    return dialogs.empty() ? nullptr : dialogs.front();
}

HWND WaitForDialog(DWORD processId, DWORD timeoutMs) {
    return WaitFor([processId] { return FindDialog(processId); }, timeoutMs);
}

// Sorts the dialog's direct children by class, style and control id; controls nested deeper are
// not read. The bounds are in screen coordinates.
DialogContent ReadDialog(HWND dialog) {
    DialogContent content;
    content.title = WindowText(dialog);
    GetWindowRect(dialog, &content.bounds);
    // Children come in z-order, which need not be their order on the screen, so each caption is
    // kept with its left edge for sorting.
    std::vector<std::pair<int, std::wstring>> buttons;
    bool ownText = false;
    for (HWND child : Children(dialog)) {
        const std::wstring cls = ClassName(child);
        const LONG_PTR style = GetWindowLongPtrW(child, GWL_STYLE);
        // Window class names do not depend on case, so the comparison must not either. Check boxes
        // and group boxes are of this class too and would be listed with the push buttons.
        if (_wcsicmp(cls.c_str(), L"Button") == 0) {
            RECT r;
            GetWindowRect(child, &r);
            buttons.emplace_back(r.left, WindowText(child));
        } else if (_wcsicmp(cls.c_str(), L"Static") == 0) {
            // The type is a number in the low style bits, not a flag of its own, so it must be
            // masked out and compared whole. Icons are sorted out first so that they never count
            // as text.
            if ((style & SS_TYPEMASK) == SS_ICON) {
                content.hasIcon = SendMessageW(child, STM_GETICON, 0, 0) != 0;
            } else if (GetDlgCtrlID(child) == ui::kDialogNoteId) {
                content.note = WindowText(child);
            } else if (GetDlgCtrlID(child) == ui::kDialogTextId) {
                content.text = WindowText(child);
                // From here on a longer static no longer replaces the text, and a longer one seen
                // earlier has just been overwritten. Without such a control the longest wins: of
                // texts with 4 and 18 characters the second is kept, and of two equally long the
                // first.
                ownText = true;
            } else if (std::wstring text = WindowText(child);
                       !ownText && text.size() > content.text.size()) {
                content.text = text;
            }
        }
    }
    // Pairs compare by left edge, then by caption: (200, "Cancel") and (100, "OK") become OK,
    // Cancel.
    std::sort(buttons.begin(), buttons.end());
    for (auto& b : buttons) {
        content.buttons.push_back(b.second);
    }
    return content;
}

bool ClickButton(HWND dialog, const std::wstring& caption) {
    for (HWND child : Children(dialog)) {
        // The caption must match exactly, including the ampersand that marks an access key: "&Yes"
        // is not found as "Yes".
        if (_wcsicmp(ClassName(child).c_str(), L"Button") == 0 && WindowText(child) == caption) {
            // Posted, because a sent click would not return until the button's handler does, which
            // may open a dialog of its own. True therefore means that the click is queued, not
            // that it has taken effect.
            PostMessageW(child, BM_CLICK, 0, 0);
            return true;
        }
    }
    return false;
}

HWND FocusOf(HWND window) {
    GUITHREADINFO info{};
    // GetGUIThreadInfo fails unless the size is filled in. It is used because GetFocus sees only
    // the calling thread's own input queue.
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) {
        return nullptr;
    }
    return info.hwndFocus;
}

void PressKey(HWND window, UINT virtualKey) {
    HWND target = FocusOf(window);
    const UINT scan = MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC);
    // The low word is the repeat count and the scan code starts at bit 16: Enter, scan code 0x1C,
    // gives 0x001C0001. With no focused control the window itself gets the key. No key-up follows,
    // and the keyboard state does not change; TypeChord is for chords that depend on it.
    PostMessageW(target ? target : window, WM_KEYDOWN, virtualKey, 1 | (scan << 16));
}

void CloseWithControl(HWND window) { PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0); }

namespace {
// A page of memory in another process, for messages whose pointers are not
// carried across processes.
class RemoteBuffer {
  public:
    // Opens the window's process with just the rights to allocate, read and write there. If that
    // or the allocation fails, the address stays null.
    explicit RemoteBuffer(HWND window) {
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        process_.Reset(
            OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid));
        if (process_) {
            address_ = VirtualAllocEx(process_.Get(), nullptr, kSize, MEM_COMMIT, PAGE_READWRITE);
        }
    }
    ~RemoteBuffer() {
        // This runs before the members are destroyed, so the process handle is still open.
        // MEM_RELEASE requires a size of 0 and gives back the whole allocation.
        if (address_ != nullptr) {
            VirtualFreeEx(process_.Get(), address_, 0, MEM_RELEASE);
        }
    }
    // A copy would free the same remote page a second time.
    RemoteBuffer(const RemoteBuffer&) = delete;
    RemoteBuffer& operator=(const RemoteBuffer&) = delete;

    // Valid only inside the other process: pass it in a message, never dereference it here.
    LPARAM Address() const { return reinterpret_cast<LPARAM>(address_); }
    template <typename T>
    void Write(const T& value) const {
        // The raw bytes are copied, so T must be a plain structure of at most kSize bytes, laid
        // out as the target process lays it out. The same goes for Read.
        WriteProcessMemory(process_.Get(), address_, &value, sizeof value, nullptr);
    }
    std::wstring ReadTextAt(size_t offset, size_t length) const {
        std::wstring text(length, L'\0');
        // The offset counts bytes, hence the char pointer, and the length counts characters:
        // offset 256 and length 5 read 10 bytes from byte 256 on.
        ReadProcessMemory(process_.Get(), static_cast<char*>(address_) + offset, text.data(),
                          length * sizeof(wchar_t), nullptr);
        return text;
    }
    template <typename T>
    T Read() const {
        // Zeroed first, so a failed read gives a structure of zeros, not stray memory.
        T value{};
        ReadProcessMemory(process_.Get(), address_, &value, sizeof value, nullptr);
        return value;
    }
    std::wstring ReadText(size_t length) const {
        std::wstring text(length, L'\0');
        ReadProcessMemory(process_.Get(), address_, text.data(), length * sizeof(wchar_t), nullptr);
        return text;
    }

    static constexpr size_t kSize = 4096;

  private:
    platform::UniqueKernelHandle process_;
    void* address_ = nullptr;
};

// A memory device context of our own, as CreateCompatibleDC gives it.
using UniqueMemoryDC = platform::UniqueHandle<platform::NullHandleTraits<HDC, &DeleteDC>>;
}  // namespace

// The messages for one button share the one remote page, so each result must be copied out before
// the next message overwrites it.
std::vector<ToolbarButton> ReadToolbar(HWND toolbar) {
    std::vector<ToolbarButton> buttons;
    RemoteBuffer buffer(toolbar);
    const int count = static_cast<int>(SendMessageW(toolbar, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        ToolbarButton button;
        // The button and its rectangle are asked for by index, the text further down by command
        // id.
        SendMessageW(toolbar, TB_GETBUTTON, i, buffer.Address());
        const TBBUTTON item = buffer.Read<TBBUTTON>();
        button.command = item.idCommand;
        button.style = item.fsStyle;
        button.image = item.iBitmap;
        if (!(item.fsStyle & BTNS_SEP)) {
            const LRESULT length =
                SendMessageW(toolbar, TB_GETBUTTONTEXTW, item.idCommand, buffer.Address());
            // The result is -1 when the button has no text. The page holds 4096 / 2 = 2048
            // characters, so a length of up to 2047 is read back.
            if (length > 0 && static_cast<size_t>(length) < RemoteBuffer::kSize / sizeof(wchar_t)) {
                button.text = buffer.ReadText(static_cast<size_t>(length));
            }
        }
        SendMessageW(toolbar, TB_GETITEMRECT, i, buffer.Address());
        button.rect = buffer.Read<RECT>();
        buttons.push_back(button);
    }
    return buttons;
}

std::vector<std::vector<std::wstring>> ReadListView(HWND list) {
    std::vector<std::vector<std::wstring>> rows;
    RemoteBuffer buffer(list);
    const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    // A list without a header control still has its items' own text, read as a single column.
    const int columns = header ? static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 1;
    // The item, then its text, in the one page.
    constexpr size_t kTextAt = 256;
    // (4096 - 256) / 2 = 1920 characters, the terminating null included; the control cuts longer
    // text to fit.
    constexpr int kTextRoom = static_cast<int>((RemoteBuffer::kSize - kTextAt) / sizeof(wchar_t));
    for (int r = 0; r < count; ++r) {
        std::vector<std::wstring> row;
        for (int c = 0; c < columns; ++c) {
            LVITEMW item{};
            item.iSubItem = c;
            // The pointer inside the structure must also be an address in the list's process. It
            // points past the item, which has to fit in the first 256 bytes.
            item.pszText = reinterpret_cast<wchar_t*>(buffer.Address() + kTextAt);
            item.cchTextMax = kTextRoom;
            // Written again for every cell, since the column travels in the structure; the row
            // goes in the message's wParam.
            buffer.Write(item);
            const LRESULT length = SendMessageW(list, LVM_GETITEMTEXTW, r, buffer.Address());
            row.push_back(length > 0 ? buffer.ReadTextAt(kTextAt, static_cast<size_t>(length))
                                     : std::wstring());
        }
        rows.push_back(row);
    }
    return rows;
}

void ClickListHeading(HWND list, int column) {
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    RemoteBuffer buffer(header);
    SendMessageW(header, HDM_GETITEMRECT, column, buffer.Address());
    const RECT r = buffer.Read<RECT>();
    // The rectangle and the mouse message both use the header's client coordinates: 100 to 180
    // across and 0 to 24 down give the point (140, 12).
    const LPARAM centre = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    PostMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, centre);
    PostMessageW(header, WM_LBUTTONUP, 0, centre);
}

std::wstring ClipboardText() {
    std::wstring text;
    // Fails while another window has the clipboard open; the caller sees the same empty text as
    // when there is none.
    if (!OpenClipboard(nullptr)) {
        return text;
    }
    // The handle stays the clipboard's: it is unlocked but not freed, and the text is copied
    // before the clipboard is closed.
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = chars;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

void EmptyTheClipboard() {
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
}

// The index counts separators too, as the positions in ReadToolbar's result do.
void ClickToolbarButton(HWND toolbar, int index) {
    RemoteBuffer buffer(toolbar);
    SendMessageW(toolbar, TB_GETITEMRECT, index, buffer.Address());
    const RECT r = buffer.Read<RECT>();
    const LPARAM centre = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    PostMessageW(toolbar, WM_LBUTTONDOWN, MK_LBUTTON, centre);
    PostMessageW(toolbar, WM_LBUTTONUP, 0, centre);
}

RECT BoundsInParent(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    // For a top-level window GA_PARENT gives the desktop, and the screen coordinates are kept.
    // GetParent would give the owner of an owned window instead.
    if (HWND parent = GetAncestor(window, GA_PARENT); parent && parent != GetDesktopWindow()) {
        // The rectangle is passed as its two corner points. With a count of exactly 2 the system
        // also keeps left and right in order when the parent is mirrored.
        MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
    }
    return r;
}

std::vector<DWORD> ScreenPixels(HWND window, const RECT& inClient) {
    POINT origin{inClient.left, inClient.top};
    ClientToScreen(window, &origin);
    const int width = inClient.right - inClient.left;
    const int height = inClient.bottom - inClient.top;
    if (width <= 0 || height <= 0) {
        return {};
    }
    const platform::WindowDC screen(nullptr);
    const UniqueMemoryDC memory(CreateCompatibleDC(screen.Get()));
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    // At 32 bits a pixel the rows need no padding, so the image is width * height values in one
    // run, with pixel (x, y) at y * width + x.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const platform::UniqueBitmap bitmap(
        CreateDIBSection(screen.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!memory || !bitmap) {
        return {};
    }
    // Declared after the bitmap and the memory context, and so destroyed before them.
    const platform::SelectedObject selected(memory.Get(), bitmap.Get());
    BitBlt(memory.Get(), 0, 0, width, height, screen.Get(), origin.x, origin.y, SRCCOPY);
    // GDI may batch drawing calls; the copy must be finished before the bits are read directly.
    GdiFlush();
    const DWORD* first = static_cast<const DWORD*>(bits);
    std::vector<DWORD> pixels(first, first + static_cast<size_t>(width) * height);
    for (DWORD& pixel : pixels) {
        // The top byte has no defined meaning in this format and could spoil comparisons:
        // 0xFF336699 becomes 0x00336699.
        pixel &= 0x00FFFFFF;
    }
    return pixels;
}

bool TypeChord(const std::vector<WORD>& keys) {
    std::vector<INPUT> inputs;
    for (WORD key : keys) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
        inputs.push_back(input);
    }
    for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = *key;
        input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(*key, MAPVK_VK_TO_VSC));
        input.ki.dwFlags = KEYEVENTF_KEYUP;
        inputs.push_back(input);
    }
    // One call for the whole chord keeps other keyboard input from coming in between: Ctrl and C
    // give Ctrl down, C down, C up, Ctrl up. False means that not every event was inserted.
    return SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) ==
           inputs.size();
}

bool SaveScreenshot(HWND window, const std::wstring& path) {
    RECT r;
    GetWindowRect(window, &r);
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    if (width <= 0 || height <= 0) {
        return false;
    }
    const platform::WindowDC screen(nullptr);
    const UniqueMemoryDC memory(CreateCompatibleDC(screen.Get()));
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;  // bottom-up, as a BMP file stores it
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const platform::UniqueBitmap bitmap(
        CreateDIBSection(screen.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!memory || !bitmap) {
        return false;
    }
    const platform::SelectedObject selected(memory.Get(), bitmap.Get());
    BitBlt(memory.Get(), 0, 0, width, height, screen.Get(), r.left, r.top, SRCCOPY);
    GdiFlush();
    // Bitmap rows are padded to whole groups of 4 bytes: 5 pixels take 15 bytes and fill 16. The
    // DIB section uses the same layout, so its bits can be written unchanged.
    const DWORD stride = ((static_cast<DWORD>(width) * 3 + 3) / 4) * 4;
    const DWORD imageSize = stride * static_cast<DWORD>(height);
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;  // "BM"
    // The pixels follow the two headers directly, at 14 + 40 = 54 bytes.
    file.bfOffBits = sizeof file + sizeof info.bmiHeader;
    file.bfSize = file.bfOffBits + imageSize;
    std::string bytes(reinterpret_cast<const char*>(&file), sizeof file);
    bytes.append(reinterpret_cast<const char*>(&info.bmiHeader), sizeof info.bmiHeader);
    bytes.append(static_cast<const char*>(bits), imageSize);
    testsupport::WriteBytes(path, bytes);
    return true;
}

std::wstring ScreenshotFolder() {
    const std::wstring relative = testsupport::ExecutableFolder() + L"..\\screenshots\\";
    wchar_t full[MAX_PATH * 4] = {};
    // Resolves the ".." in the text of the path; the folder need not exist. If that fails, the
    // unresolved path is returned, which names the same place.
    DWORD length = GetFullPathNameW(relative.c_str(), MAX_PATH * 4, full, nullptr);
    return length > 0 ? std::wstring(full, length) : relative;
}

std::future<DialogContent> AnswerNextDialog(DWORD processId, const std::wstring& caption) {
    // The arguments are captured by value because the thread outlives this call. The caller must
    // keep the future: the destructor of one from std::async waits for the thread, so a dropped
    // result would hold the caller here before it can open the dialog.
    return std::async(std::launch::async, [processId, caption] {
        HWND dialog = WaitForDialog(processId, 10000);
        DialogContent content;
        if (dialog != nullptr) {
            // Read before the click, which may close the dialog.
            content = ReadDialog(dialog);
            ClickButton(dialog, caption);
        }
        return content;
    });
}

}  // namespace testdriver
