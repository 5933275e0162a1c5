// The crypto primitives on the posix part: OpenSSL and getrandom.
#include "tests/contracts/CryptoContract.h"
