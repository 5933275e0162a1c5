// The file services and base64 on the posix part.
#include "tests/contracts/Base64Contract.h"
#include "tests/contracts/FilesContract.h"

namespace {

struct PosixFiles {
  static bool ShortNames() { return false; }
};

}  // namespace

namespace files_contract {
INSTANTIATE_TYPED_TEST_SUITE_P(Posix, FilesContract, ::PosixFiles);
}  // namespace files_contract
