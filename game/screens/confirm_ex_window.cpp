#include "game/screens/confirm_ex_window.h"

KT_WINDOW_CONFIRM_EX::~KT_WINDOW_CONFIRM_EX () = default;
