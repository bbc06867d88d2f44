// The preview before the window's warning: counted for its added line,
// listed for its list, and held as the set the clean after the Yes may
// remove, so nothing the warning did not count goes.
#pragma once

#include <string>

#include "cleaning/cleaning_command.h"
#include "records/dated_names.h"
#include "ui/list_dialog.h"

namespace app {

class CleaningPreview : public cleaning::PreviewedSet {
  public:
    void OnWalkStatus(cleaning::Walk walk, const std::wstring& folder, cleaning::WalkStatus status,
                      platform::ErrorCode error) override;
    // The list shows what each subfolder that goes holds.
    bool ListsFolderFiles() const override { return true; }

    // "4 filer (1,2 MB) och 1 mapp raderas. Orvantas filer och kontonas
    // filer ligger kvar."
    std::wstring Line() const;
    // The list: name, size and reason of each, a subfolder's files under it,
    // the totals; as text for the clipboard under a head with the data folder
    // and time, so that it stands alone in an e-mail.
    ui::ListContent List() const;

  private:
    // "6 filer (40 byte) och 2 mappar (som innehåller 3 filer, 24 byte)".
    std::wstring WhatGoes() const;

    std::wstring dataFolder_;  // as the data folder's walk began
    records::LocalTime when_;  // when it began
};

}  // namespace app
