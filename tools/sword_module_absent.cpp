// The importer built without the SWORD library: it imports the King James text as always, and every request
// for a SWORD module ends with a message that says how to build the reader in.
#include <string>
#include <vector>

#include "sword_module.h"
#include "tool_files.h"

namespace sd::tools {
namespace {

[[noreturn]] void NoSwordReader(const std::string& moduleName) {
  throw ToolError("cannot read the SWORD module " + moduleName +
                  ": this importer was built without the SWORD library (install libsword-dev and pkg-config, "
                  "then configure again with -DSCROLLDESK_SWORD=ON)");
}

}  // namespace

ModuleText DescribeModule(const std::string& moduleName) { NoSwordReader(moduleName); }

ModuleText ReadModule(const std::string& moduleName) { NoSwordReader(moduleName); }

std::vector<long> VersificationVerseCounts(const std::string& moduleName) { NoSwordReader(moduleName); }

// Never reached: no module is read without the library.
std::string NamesRecord(const ModuleText&) { return {}; }

}  // namespace sd::tools
