// The controls the form uses: real Win32 controls created in code, so screen
// readers and the window tests can read them. Each is created with its form
// as parent and registers itself there for colours, commands and notifications.
#pragma once

// The common controls need windows.h first.
// clang-format off
#include <windows.h>
#include <commctrl.h>
// clang-format on

#include <functional>
#include <string>
#include <vector>

#include "platform/handle.h"
#include "ui/font.h"

namespace ui {

class Form;

class Control {
  public:
    Control() = default;
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    HWND Handle() const { return hwnd_; }
    std::wstring Text() const;
    virtual void SetText(const std::wstring& text);

    // The text colour the form gives the control: its own, or the style's.
    COLORREF TextColour() const;

    // True when the command id or the notification is this control's.
    virtual bool HandleCommand(int /*id*/) { return false; }
    virtual bool HandleNotify(const NMHDR& /*header*/, LRESULT& /*result*/) { return false; }

  protected:
    void CreateChild(Form& parent, const wchar_t* className, DWORD style, const RECT& bounds,
                     int id = 0);

    HWND hwnd_ = nullptr;
    Font font_;
    COLORREF colour_ = CLR_INVALID;  // CLR_INVALID: the style's text colour
};

// A static text that is always exactly as large as its text; lines break only
// at the text's own line breaks.
class Label : public Control {
  public:
    void Create(Form& parent, int left, int top, Font font, COLORREF colour = CLR_INVALID);
    void SetText(const std::wstring& text) override;
};

// A picture from an icon resource, at its own size.
class Image : public Control {
  public:
    void Create(Form& parent, int left, int top, const wchar_t* iconName, int size);

  private:
    platform::UniqueIcon icon_;
};

// A one-line edit with a label placed a few pixels above it.
class LabeledEdit : public Control {
  public:
    static constexpr int kLabelSpacing = 3;

    // A borderless edit (read-only: selectable, not changeable), EditLabel
    // kLabelSpacing pixels above it.
    void Create(Form& parent, const RECT& bounds, Font font, bool readOnly,
                const std::wstring& labelText, Font labelFont, COLORREF labelColour);
    // A text wider than the edit is also shown whole in a tool tip.
    void SetText(const std::wstring& text) override;

    Label EditLabel;

  private:
    HWND tip_ = nullptr;  // owned by the form's window, and destroyed with it
};

// A list of same-sized pictures cut from one bitmap resource, left to right.
class ImageList {
  public:
    bool Load(const wchar_t* bitmapName, int size);
    HIMAGELIST Get() const { return list_.Get(); }
    int Count() const;

  private:
    platform::UniqueImageList list_;
};

enum class ToolButtonKind { Button, Separator };

// One item of a toolbar: a captioned button or a separator of a given width.
struct ToolButton {
    ToolButtonKind Kind = ToolButtonKind::Button;
    std::wstring Caption;
    std::wstring Hint;  // the tool tip; none when empty
    int ImageIndex = -1;
    int Width = 0;  // separators only
    std::function<void()> OnClick;
    int CommandId = 0;  // given by the toolbar
};

// A toolbar of captioned buttons with pictures and tool tips, in the style's
// toolbar colour. Worked from the keyboard too: the arrows, Home, End, and
// Tab until it leaves the ends, move a focus rectangle; Enter or Space press.
class ToolBar : public Control {
  public:
    // Button ids start here, clear of the dialog keys' IDOK and IDCANCEL.
    static constexpr int kFirstCommandId = 100;

    void Create(Form& parent, Font font, const ImageList& images, int buttonWidth,
                int buttonHeight);
    // Appends the buttons in order; the toolbar keeps pointers to them.
    void AddButtons(std::vector<ToolButton*> buttons);

    bool HandleCommand(int id) override;
    bool HandleNotify(const NMHDR& header, LRESULT& result) override;

  private:
    const ToolButton* ByCommand(int id) const;
    // step buttons from start, separators skipped; wrapping, or -1 past the ends.
    int ButtonFrom(int start, int step, bool wrap) const;
    void FocusButton(int index);
    LRESULT OnGetDlgCode(LRESULT code, const MSG* message) const;
    bool OnKeyDown(WPARAM key, LPARAM flags);
    void OnFocusFrom(HWND previous);
    static LRESULT CALLBACK KeyboardProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR id, DWORD_PTR self);

    std::vector<ToolButton*> buttons_;
    SIZE buttonSize_{};
    // The index of the focused button (separators count); -1 before any.
    int focused_ = -1;
};

// The open-file dialog's options, bits at their place in the option set.
inline constexpr unsigned ofReadOnly = 1u << 0;
inline constexpr unsigned ofHideReadOnly = 1u << 2;
inline constexpr unsigned ofNoChangeDir = 1u << 3;
inline constexpr unsigned ofPathMustExist = 1u << 8;
inline constexpr unsigned ofFileMustExist = 1u << 9;
inline constexpr unsigned ofNoNetworkButton = 1u << 14;
inline constexpr unsigned ofEnableSizing = 1u << 19;

// The system's open-file dialog; FileName is kept, so the previous choice
// is offered again.
class OpenDialog {
  public:
    std::wstring InitialDir;
    // "Description|pattern|Description|pattern..."
    std::wstring Filter;
    unsigned Options = 0;
    std::wstring FileName;

    // Modal to owner; true when a file was chosen (its full name in FileName).
    bool Execute(HWND owner);
    static DWORD SystemFlags(unsigned options);
};

}  // namespace ui
