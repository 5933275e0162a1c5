// The crypto primitives on the Win32 part: BCrypt, under Wine.
#include "tests/contracts/CryptoContract.h"
