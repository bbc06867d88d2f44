// The application object: common controls, the forms it owns, the message
// loop, and the error box for exceptions that escape the program's code.
#pragma once

#include <windows.h>

#include <exception>
#include <memory>
#include <vector>

#include "ui/form.h"

namespace ui {

class Application {
  public:
    Application();
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The one application of the process, while it exists.
    static Application* Current();

    // Loads the common controls.
    void Initialize();

    // The main form owns the program's task-bar button.
    bool MainFormOnTaskBar = false;

    // Creates a form the application owns (the first is the main form); its
    // construction runs inside this call.
    template <typename TForm>
    void CreateForm(TForm*& reference) {
        auto form = std::make_unique<TForm>();
        reference = form.get();
        Adopt(std::move(form));
    }

    // Shows the main form and runs the message loop until it closes or
    // Terminate is called.
    void Run();
    // Ends the message loop; a later Run returns at once.
    void Terminate();

    Form* MainForm() const { return forms_.empty() ? nullptr : forms_.front().get(); }

    // The standard error box with the exception's message (empty for nullptr).
    void ShowException(const std::exception* error);

  private:
    void Adopt(std::unique_ptr<Form> form);

    std::vector<std::unique_ptr<Form>> forms_;
    bool terminated_ = false;
};

}  // namespace ui
