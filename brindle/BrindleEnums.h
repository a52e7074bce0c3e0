#pragma once
// The enumerations the library publishes to its callers.

namespace brindle {

enum KvWinAPIOSTypes {
    kvWinAPIOSTypeNone = 0,
    kvWinAPIOSTypeWin95 = 1,
    kvWinAPIOSTypeWin98 = 2,
    kvWinAPIOSTypeWinNT351 = 16,
    kvWinAPIOSTypeWinNT4 = 17,
    kvWinAPIOSTypeWinNT2000 = 18,
    kvWinAPIOSTypeWin9x = 32,
    kvWinAPIOSTypeWinNTx = 33,
};

enum DateFormatConstants { kvlDDMMYY = 0, kvlMMDDYY = 1, kvlYYMMDD = 2 };

enum EncryptTypeConstants { kvlEncryptType1 = 1, kvlEncryptType2 = 2 };

enum RegistryHiveConstants { kvlRegHiveCurrentUser = 0, kvlRegHiveLocalMachine = 1 };

// The first index of the two-dimensional arrays of GetREGSettingsAll and GetINIValuesAll.
enum RegistryGetSettingsALLItems { kvlRegNameEntry = 1, kvlRegSettingEntry = 2 };

} // namespace brindle
