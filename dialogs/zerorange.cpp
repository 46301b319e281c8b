/*
 * Maps a control id to metres and settles which range holds after OK.
 */
#include "dialogs/zerorange.h"

#include "res/resourcetable.h"

std::optional<int> BdcRangeOfControl(int controlId) {
    // Names each id, so the ids need not be consecutive.
    switch (controlId) {
    case IDC_BDC_100: return 100;
    case IDC_BDC_200: return 200;
    case IDC_BDC_300: return 300;
    case IDC_BDC_400: return 400;
    case IDC_BDC_500: return 500;
    case IDC_BDC_600: return 600;
    case IDC_BDC_700: return 700;
    case IDC_BDC_800: return 800;
    case IDC_BDC_900: return 900;
    case IDC_BDC_1000: return 1000;
    default: return std::nullopt;
    }
}

// With 100 current, a choice of 300 gives 300.
int ZeroRangeAfterOk(int currentZeroRange, std::optional<int> choice) {
    return choice.value_or(currentZeroRange);
}
