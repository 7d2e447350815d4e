// The translations table and the server's override text (input: the table, a 0xFF byte, the
// overrides). Every language is loaded and every string looked up.
#include <optional>
#include <string>

#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "ui/Loc.h"
#include "ui/LocID.h"

TIBBO_FUZZ_TARGET(loc) {
  tibbo::fuzz::QuietLogs();
  const auto parts = tibbo::fuzz::Split(tibbo::fuzz::AsText(data, size), '\xff', 2);
  std::optional<Loc> table;
  try {
    table.emplace(parts[0]);
  } catch (const Loc::ParseError&) {
    return;  // documented: a text without its language lines
  }
  const int32_t languages = static_cast<int32_t>(table->listLanguages().size());
  if (parts.size() > 1) table->setLangOverridesText(std::string(parts[1]));
  for (int32_t lang = 0; lang <= languages + 1; ++lang) {
    table->loadLang(lang);
    table->loadLangOverrides();
    (void)table->getLangName(lang);
    (void)table->getLanguageNativeName(lang);
    for (int32_t id = 0; id <= table->stringCount() + 1; ++id) (void)table->lookup(static_cast<Loc::ID>(id));
  }
}
