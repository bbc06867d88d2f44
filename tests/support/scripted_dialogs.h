// The question and the summary of a cleaning run, without a window: the
// question is answered as told, and what the run showed is recorded.
#pragma once

#include <string>
#include <vector>

#include "cleaning/cleaning_run.h"

namespace testsupport {

class ScriptedDialogs : public cleaning::RunDialogs {
  public:
    explicit ScriptedDialogs(int answer) : answer_(answer) {}
    int AskToProceed(const std::wstring& text) override {
        questions.push_back(text);
        return answer_;
    }
    void ShowSummary(const std::wstring& text) override { summaries.push_back(text); }

    std::vector<std::wstring> questions;
    std::vector<std::wstring> summaries;

  private:
    int answer_;
};

}  // namespace testsupport
