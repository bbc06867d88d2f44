#include "ui/application.h"

#include <commctrl.h>

#include "platform/text.h"
#include "ui/message_dialog.h"

namespace ui {
namespace {
Application* current = nullptr;
}

void ReportCurrentException() noexcept {
    try {
        try {
            throw;
        } catch (const std::exception& error) {
            if (current != nullptr) {
                current->ShowException(&error);
            }
        } catch (...) {
            if (current != nullptr) {
                current->ShowException(nullptr);
            }
        }
    } catch (...) {
        // The error box itself failed (no memory, no window): nothing more
        // can be shown, and ending the process here would be worse.
    }
}

Application::Application() { current = this; }

Application::~Application() {
    // Forms go in the reverse order of their creation, the main form last.
    while (!forms_.empty()) {
        forms_.pop_back();
    }
    current = nullptr;
}

Application* Application::Current() { return current; }

static_assert(sizeof(INITCOMMONCONTROLSEX) == 8, "InitCommonControlsEx refuses any other dwSize");

void Application::Initialize() {
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_BAR_CLASSES;
    InitCommonControlsEx(&controls);
}

void Application::Adopt(std::unique_ptr<Form> form) {
    if (forms_.empty()) {
        form->SetMainForm(MainFormOnTaskBar);
    }
    forms_.push_back(std::move(form));
}

void Application::Run() {
    Form* main = MainForm();
    if (terminated_ || main == nullptr || main->Handle() == nullptr) {
        return;
    }
    main->Show();
    MSG message;
    while (!terminated_ && GetMessageW(&message, nullptr, 0, 0) > 0) {
        // Tab between the form's controls as in a dialog.
        HWND root = message.hwnd ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
        if (root != nullptr && IsDialogMessageW(root, &message)) {
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void Application::Terminate() {
    terminated_ = true;
    PostQuitMessage(0);
}

void Application::ShowException(const std::exception* error) {
    std::wstring text = error ? platform::ToWideText(error->what()) : std::wstring();
    Form* main = MainForm();
    MessageDlg(main ? main->Handle() : nullptr, text, DialogType::Error, kButtonOk);
}

}  // namespace ui
