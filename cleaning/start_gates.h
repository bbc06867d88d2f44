// Whether a cleaning may start now. Two things stop it before anything is
// deleted: another cleaning of the same data folder under way (from the
// window or the console), and Orvanta running, since Orvanta saves a file by
// writing a temporary one and renaming it over the old, and a cleaning
// meanwhile would delete the temporary file and break the save.
#pragma once

#include <optional>
#include <string>

#include "cleaning/held_folder.h"
#include "cleaning/refusal.h"
#include "platform/cleaning_lock.h"
#include "platform/result.h"

namespace cleaning {

// Refused while a program whose program file lies in Orvanta's program
// folder (by identity) runs. Passed when none runs, when no program folder
// is named, or when the folder does not exist (nothing can run from it then).
platform::Result<void, Refusal> OrvantaRunningRefusal(const std::wstring& programFolder);

// The gates a cleaning passes after the user's yes: the data folder's lock,
// then Orvanta not running.
class StartGate {
  public:
    // Passed: the data folder's lock (of the very folder held, when held is
    // given) is held until this object goes; a data folder that does not
    // exist is not locked: there is nothing in it to clean. Refused: no lock
    // is held.
    platform::Result<void, Refusal> Pass(const std::wstring& dataFolder, const HeldFolder* held,
                                         const std::wstring& programFolder);

  private:
    std::optional<platform::CleaningLock> lock_;
};

}  // namespace cleaning
