// The question and the summary of a cleaning run, without a window: the
// question is answered as told, and what the run showed is recorded.
#pragma once

#include <string>
#include <vector>

#include "cleaning/cleaning_command.h"
#include "records/refusal_text.h"
#include "records/run_summary.h"

namespace testsupport {

enum class Reply { Yes, No };

class ScriptedDialogs : public cleaning::RunDialogs {
  public:
    explicit ScriptedDialogs(Reply answer) : answer_(answer) {}
    bool AskToProceed(const std::wstring& text) override {
        questions.push_back(text);
        return answer_ == Reply::Yes;
    }
    void ShowSummary(const cleaning::RunCounts& counts) override {
        summaries.push_back(records::SummaryText(counts));
    }
    void ShowRefusal(const cleaning::Refusal& refusal) override {
        refusals.push_back(records::RefusalText(refusal));
    }

    std::vector<std::wstring> questions;
    std::vector<std::wstring> summaries;
    std::vector<std::wstring> refusals;

  private:
    Reply answer_;
};

}  // namespace testsupport
