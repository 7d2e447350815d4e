// The preferences file. A file that loads saves as text that loads to the same values.
#include <string>

#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "platform/PlayerPrefs.h"

TIBBO_FUZZ_TARGET(prefs) {
  tibbo::fuzz::QuietLogs();
  static const tibbo::fuzz::ScratchFile file("preferences.txt");
  file.write(tibbo::fuzz::AsText(data, size));
  platform::PreferenceStore store(file.path());
  const std::string saved = store.Serialize();
  file.write(saved);
  store.Load();
  FUZZ_CHECK(store.Serialize() == saved);
}
