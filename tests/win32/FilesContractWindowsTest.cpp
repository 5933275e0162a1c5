// The file services and base64 on the Win32 part, on real files under Wine.
#include "tests/contracts/Base64Contract.h"
#include "tests/contracts/FilesContract.h"

namespace {

// Wine gives every long name on its volumes an 8.3 form.
struct Win32Files {
  static bool ShortNames() { return true; }
};

}  // namespace

namespace files_contract {
INSTANTIATE_TYPED_TEST_SUITE_P(Win32, FilesContract, ::Win32Files);
}  // namespace files_contract
